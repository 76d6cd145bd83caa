#pragma once
#include <vector>

#include "art/ArtTypes.h"

namespace art {

// A coverage map, one value 0 to 1 a pixel. Shapes, strokes and glyphs are rasterised into masks,
// combined, blurred and then painted onto a bitmap in a colour or a gradient.
class Mask {
public:
    Mask() = default;
    Mask(int width, int height) : width_(width), height_(height), a_(static_cast<size_t>(Area(width, height)), 0.0f) {}

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return a_.empty(); }
    float At(int x, int y) const {
        return (x < 0 || y < 0 || x >= width_ || y >= height_) ? 0.0f : a_[static_cast<size_t>(y) * width_ + x];
    }
    float& Cell(int x, int y) { return a_[static_cast<size_t>(y) * width_ + x]; }
    std::vector<float>& data() { return a_; }
    const std::vector<float>& data() const { return a_; }

    // Combinations with another mask placed at (dx, dy) of this one.
    void Union(const Mask& o, int dx = 0, int dy = 0);
    void Subtract(const Mask& o, int dx = 0, int dy = 0);
    void Intersect(const Mask& o, int dx = 0, int dy = 0);
    void Multiply(float f);
    // Approximates a Gaussian of this standard deviation (pixels) with three box passes.
    void Blur(float sigma);
    // Anti-aliased round-capped stroke of a polyline, united with what is there.
    void StrokePolyline(const std::vector<Pt>& points, float width, bool closed = false);
    void StrokeSegment(Pt a, Pt b, float width);
    // Box-filtered resample to a new size (down or up).
    Mask Resized(int width, int height) const;
    // Smallest rectangle holding coverage above `threshold`; false when there is none.
    bool InkBounds(int& x0, int& y0, int& x1, int& y1, float threshold = 0.02f) const;
    // A copy grown by `pad` empty pixels on each side.
    Mask Padded(int pad) const;

private:
    static long Area(int w, int h) { return (w > 0 && h > 0) ? static_cast<long>(w) * h : 0; }
    int width_ = 0, height_ = 0;
    std::vector<float> a_;
};

}  // namespace art
