/*
 * Builds the suit outlines as closed curves in a 100-unit box and places them on a canvas. Suit
 * picks an outline by number, and Placed moves it from box units to pixels, so the curves
 * themselves never depend on the drawn size.
 */
#include "art/SuitShapes.h"

namespace art {

Path SuitShapes::Heart() {
    Path p;
    p.MoveTo(50, 96);
    p.CubicTo(40, 82, 4, 62, 4, 33);
    p.CubicTo(4, 15, 16, 5, 29, 5);
    p.CubicTo(39, 5, 46, 11, 50, 21);
    p.CubicTo(54, 11, 61, 5, 71, 5);
    p.CubicTo(84, 5, 96, 15, 96, 33);
    p.CubicTo(96, 62, 60, 82, 50, 96);
    return p.Close();
}

Path SuitShapes::Diamond() {
    Path p;
    p.MoveTo(50, 2);
    p.CubicTo(60, 20, 72, 36, 86, 50);
    p.CubicTo(72, 64, 60, 80, 50, 98);
    p.CubicTo(40, 80, 28, 64, 14, 50);
    p.CubicTo(28, 36, 40, 20, 50, 2);
    return p.Close();
}

Path SuitShapes::Spade() {
    Path p;
    p.MoveTo(50, 3);
    p.CubicTo(60, 20, 95, 38, 95, 60);
    p.CubicTo(95, 75, 84, 83, 72, 83);
    p.CubicTo(63, 83, 56, 78, 53, 71);
    p.CubicTo(54, 82, 58, 91, 67, 97);
    p.LineTo(33, 97);
    p.CubicTo(42, 91, 46, 82, 47, 71);
    p.CubicTo(44, 78, 37, 83, 28, 83);
    p.CubicTo(16, 83, 5, 75, 5, 60);
    p.CubicTo(5, 38, 40, 20, 50, 3);
    return p.Close();
}

Path SuitShapes::Club() {
    Path p;
    p.AddCircle(50, 26, 21);
    p.AddCircle(26, 58, 21);
    p.AddCircle(74, 58, 21);
    // Fills the gap where the three leaves meet.
    p.AddPolygon({{50, 30}, {33, 55}, {50, 66}, {67, 55}});
    p.MoveTo(47, 54);
    p.CubicTo(47, 75, 43, 88, 33, 97);
    p.LineTo(67, 97);
    p.CubicTo(57, 88, 53, 75, 53, 54);
    p.Close();
    return p;
}

Path SuitShapes::Suit(int suit) {
    switch (suit) {
        case 0: return Club();
        case 1: return Spade();
        case 2: return Diamond();
        // Takes 3 and also any number outside the deck's four.
        default: return Heart();
    }
}

// The diamond spans x from 14 to 86, hence 0.72. The heart spans 4 to 96, hence 0.92, which also
// serves the 90-unit spade and club.
float SuitShapes::Aspect(int suit) { return suit == 2 ? 0.72f : 0.92f; }

Path SuitShapes::Placed(int suit, float cx, float cy, float size, float radians) {
    const float s = size / 100.0f;
    // Read from right to left: the box centre goes to the origin first, so scaling and turning
    // happen about the suit's middle.
    const Affine m =
        Affine::Translate(cx, cy) * Affine::Rotate(radians) * Affine::Scale(s) * Affine::Translate(-50, -50);
    return Suit(suit).Transformed(m);
}

}  // namespace art
