#pragma once
#include <vector>

#include "art/ArtTypes.h"
#include "art/Mask.h"

namespace art {

// A vector outline of closed contours made of lines and Bézier curves, in any unit; transformed
// to pixels and rasterised with exact area coverage (anti-aliased). Overlapping contours unite;
// contours marked as holes cut out whatever they cover, whatever their drawing direction.
class Path {
public:
    Path& MoveTo(float x, float y);
    Path& LineTo(float x, float y);
    Path& QuadTo(float cx, float cy, float x, float y);
    Path& CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y);
    Path& Close();
    // Marks the contour just drawn as a hole.
    Path& Hole();

    Path& AddRect(float x, float y, float w, float h);
    Path& AddRoundRect(float x, float y, float w, float h, float r);
    Path& AddEllipse(float cx, float cy, float rx, float ry);
    Path& AddCircle(float cx, float cy, float r) { return AddEllipse(cx, cy, r, r); }
    Path& AddPolygon(const std::vector<Pt>& points);
    // A regular star of `points` tips between two radii, first tip straight up.
    Path& AddStar(float cx, float cy, float outer, float inner, int points, float turn = 0);
    Path& Append(const Path& other, const Affine& m = Affine{});

    Path Transformed(const Affine& m) const;
    bool empty() const { return contours_.empty(); }

    // Rasterises into a new mask of the given size (path units are pixels).
    Mask Rasterize(int width, int height) const;
    // Unites the path's coverage with what the mask holds.
    void FillInto(Mask& mask) const;
    // The contours as flattened polylines in path units, for strokes.
    std::vector<std::vector<Pt>> Flatten(float tolerance = 0.25f) const;

private:
    enum class Op { Line, Quad, Cubic };
    struct Segment {
        Op op;
        Pt c1, c2, to;
    };
    struct Contour {
        Pt start;
        std::vector<Segment> segments;
        bool hole = false;
    };
    Contour& Current();
    std::vector<Contour> contours_;
    bool open_ = false;
};

}  // namespace art
