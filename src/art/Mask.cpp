/*
 * Arithmetic on grids of coverage values: joining, cutting, blurring, stroking and resampling
 * them. Union and the strokes keep the larger of the old and new value, so drawing twice over one
 * place does not build up, while Subtract and Intersect multiply. At gives 0 outside the grid, but
 * Cell checks nothing, so the loops that write keep their indices inside the mask first. No
 * operation here grows a mask in place; Padded and Resized return new ones.
 */
#include "art/Mask.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

// One running-sum box blur of radius r along rows (horizontal) or columns.
void BoxPass(std::vector<float>& v, std::vector<float>& tmp, int w, int h, int r, bool horizontal) {
    if (r <= 0) return;
    const int n = horizontal ? w : h;
    const int lines = horizontal ? h : w;
    const float inv = 1.0f / static_cast<float>(2 * r + 1);
    tmp.resize(static_cast<size_t>(n));
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> float& {
            return horizontal ? v[static_cast<size_t>(l) * w + i] : v[static_cast<size_t>(i) * w + l];
        };
        // The line is copied first because the loop below overwrites values that the window still
        // has to drop later.
        for (int i = 0; i < n; ++i) tmp[static_cast<size_t>(i)] = at(i);
        // Pixels past the ends count as 0 while the divisor stays 2r + 1, so coverage fades
        // towards the border.
        auto src = [&](int i) { return (i < 0 || i >= n) ? 0.0f : tmp[static_cast<size_t>(i)]; };
        float sum = 0;
        for (int i = -r; i <= r; ++i) sum += src(i);
        for (int i = 0; i < n; ++i) {
            at(i) = sum * inv;
            // Moves the window from i - r .. i + r to the one centred on i + 1, so the cost does
            // not depend on r.
            sum += src(i + r + 1) - src(i - r);
        }
    }
}

// Clamping t to 0..1 measures beyond either end to the end point itself, which gives strokes their
// round caps. With a equal to b, t stays 0 and the result is the distance to that point.
float DistanceToSegment(float px, float py, Pt a, Pt b) {
    const float vx = b.x - a.x, vy = b.y - a.y;
    const float wx = px - a.x, wy = py - a.y;
    const float len2 = vx * vx + vy * vy;
    float t = len2 > 0 ? (wx * vx + wy * vy) / len2 : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    const float dx = wx - vx * t, dy = wy - vy * t;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

void Mask::Union(const Mask& o, int dx, int dy) {
    for (int y = 0; y < o.height_; ++y) {
        const int ty = y + dy;
        if (ty < 0 || ty >= height_) continue;
        for (int x = 0; x < o.width_; ++x) {
            const int tx = x + dx;
            if (tx < 0 || tx >= width_) continue;
            float& c = Cell(tx, ty);
            c = std::max(c, o.a_[static_cast<size_t>(y) * o.width_ + x]);
        }
    }
}

// Outside o the factor is 1 and nothing changes. Coverage 0.8 less 0.5 leaves 0.4.
void Mask::Subtract(const Mask& o, int dx, int dy) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) Cell(x, y) *= 1.0f - o.At(x - dx, y - dy);
}

// Walks the whole of this mask, not just the overlap, so that everything outside o becomes 0.
void Mask::Intersect(const Mask& o, int dx, int dy) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) Cell(x, y) *= o.At(x - dx, y - dy);
}

void Mask::Multiply(float f) {
    for (float& v : a_) v = Clamp01(v * f);
}

void Mask::Blur(float sigma) {
    if (sigma <= 0.3f || a_.empty()) return;
    // Three boxes of width w give a Gaussian of variance 3 (w^2 - 1) / 12.
    const int r = std::max(1, static_cast<int>(std::lround((std::sqrt(4.0f * sigma * sigma + 1.0f) - 1.0f) / 2.0f)));
    // Sigma 2 gives (sqrt(17) - 1) / 2 = 1.56, so r is 2 and each box is 5 pixels wide. The radius
    // moves in whole pixels, so close sigmas can blur alike.
    std::vector<float> tmp;
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(a_, tmp, width_, height_, r, true);
        BoxPass(a_, tmp, width_, height_, r, false);
    }
}

void Mask::StrokeSegment(Pt a, Pt b, float width) {
    const float hw = width * 0.5f;
    // Thin lines keep their weight by fading instead of vanishing below one pixel.
    const float fade = width < 1 ? width : 1.0f;
    const float r = std::max(hw, 0.5f);
    const float reach = r + 1.0f;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - reach)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - reach)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + reach)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + reach)));
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::hypot(dx, dy);
    for (int y = y0; y <= y1; ++y) {
        int xs = x0, xe = x1;
        // Long slanted lines: only the pixels near the line on this row.
        if (std::fabs(dy) > 1e-3f && len > 0) {
            const float py = y + 0.5f;
            const float xc = a.x + (py - a.y) * dx / dy;
            // A distance across the line is longer when measured along a row, by len / |dy|: about
            // 1.41 times at 45 degrees. Nearly level lines skip this and scan the full box.
            const float half = reach * len / std::fabs(dy) + 1;
            xs = std::max(x0, static_cast<int>(std::floor(xc - half)));
            xe = std::min(x1, static_cast<int>(std::ceil(xc + half)));
        }
        for (int x = xs; x <= xe; ++x) {
            const float d = DistanceToSegment(x + 0.5f, y + 0.5f, a, b);
            // The edge is a ramp one pixel wide, centred on r. With r = 2, a pixel centre 1.5 away
            // gets 1, one 2 away gets 0.5 and one 2.5 away gets 0.
            const float cov = Clamp01(r - d + 0.5f) * fade;
            float& c = Cell(x, y);
            if (cov > c) c = cov;
        }
    }
}

void Mask::StrokePolyline(const std::vector<Pt>& points, float width, bool closed) {
    if (points.empty()) return;
    // A lone point becomes a round dot; the loop below then has no pairs to draw.
    if (points.size() == 1) StrokeSegment(points[0], points[0], width);
    for (size_t i = 0; i + 1 < points.size(); ++i) StrokeSegment(points[i], points[i + 1], width);
    if (closed && points.size() > 2) StrokeSegment(points.back(), points.front(), width);
}

Mask Mask::Resized(int w, int h) const {
    Mask out(w, h);
    if (out.empty() || empty()) return out;
    const float sx = static_cast<float>(width_) / w, sy = static_cast<float>(height_) / h;
    for (int y = 0; y < h; ++y) {
        const float fy0 = y * sy, fy1 = (y + 1) * sy;
        for (int x = 0; x < w; ++x) {
            const float fx0 = x * sx, fx1 = (x + 1) * sx;
            if (sx <= 1 && sy <= 1) {  // enlarging: bilinear
                // The half-pixel shifts line up pixel centres. When doubling, x = 0 gives cx =
                // -0.25, so it takes 0.75 of source column 0 and 0.25 of the emptiness beside it.
                const float cx = (x + 0.5f) * sx - 0.5f, cy = (y + 0.5f) * sy - 0.5f;
                const int ix = static_cast<int>(std::floor(cx)), iy = static_cast<int>(std::floor(cy));
                const float tx = cx - ix, ty = cy - iy;
                const float v = At(ix, iy) * (1 - tx) * (1 - ty) + At(ix + 1, iy) * tx * (1 - ty) +
                                At(ix, iy + 1) * (1 - tx) * ty + At(ix + 1, iy + 1) * tx * ty;
                out.Cell(x, y) = v;
                continue;
            }
            // Shrinking: average over the source area the pixel covers.
            float sum = 0, area = 0;
            // Going from 5 pixels to 2, the first target pixel covers 0 to 2.5, so source columns
            // 0, 1 and 2 weigh 1, 1 and 0.5.
            for (int iy = static_cast<int>(fy0); iy < static_cast<int>(std::ceil(fy1)); ++iy) {
                const float wy = std::min<float>(fy1, iy + 1) - std::max<float>(fy0, iy);
                for (int ix = static_cast<int>(fx0); ix < static_cast<int>(std::ceil(fx1)); ++ix) {
                    const float wx = std::min<float>(fx1, ix + 1) - std::max<float>(fx0, ix);
                    sum += At(ix, iy) * wx * wy;
                    area += wx * wy;
                }
            }
            out.Cell(x, y) = area > 0 ? sum / area : 0;
        }
    }
    return out;
}

bool Mask::InkBounds(int& x0, int& y0, int& x1, int& y1, float threshold) const {
    // The bounds start inside out and are inclusive once found. When nothing exceeds the threshold
    // they stay that way, so use them only after a true result.
    x0 = width_, y0 = height_, x1 = -1, y1 = -1;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (a_[static_cast<size_t>(y) * width_ + x] > threshold) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    return x1 >= 0;
}

// Gives a later Blur or stroke room to spread, since both stop at the grid's edge.
Mask Mask::Padded(int pad) const {
    Mask out(width_ + 2 * pad, height_ + 2 * pad);
    out.Union(*this, pad, pad);
    return out;
}

}  // namespace art
