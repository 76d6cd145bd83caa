/*
 * Builds outlines and turns them into pixel coverage. The drawing methods append contours and
 * segments and return the path for chaining; Flatten replaces curves with short lines, and
 * FillInto adds the signed area of each line to a buffer, then sums every row from left to right
 * into the mask. Filling joins the last point of a contour to its first whether or not Close was
 * called. Close matters for what is drawn next: it ends the contour, so a following LineTo begins
 * a new one.
 */
#include "art/Path.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

constexpr float kPi = 3.14159265358979f;
// Control distance for a quarter circle drawn as one cubic.
constexpr float kKappa = 0.5522847f;

// Cuts the curve into equal steps of t, enough to keep each chord within tol of it until the cap
// of 256. A second difference of 20 with tol 0.25 gives sqrt(20) = 4.47, so 5 pieces. p0 is not
// written, as the caller's list already ends with it.
void FlattenQuad(std::vector<Pt>& out, Pt p0, Pt c, Pt p1, float tol) {
    const float dd = std::hypot(p0.x - 2 * c.x + p1.x, p0.y - 2 * c.y + p1.y);
    const int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(dd / (4 * tol)))), 1, 256);
    for (int i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / n, u = 1 - t;
        out.push_back({u * u * p0.x + 2 * u * t * c.x + t * t * p1.x, u * u * p0.y + 2 * u * t * c.y + t * t * p1.y});
    }
}

// Works like FlattenQuad, taking 1.5 times the larger of the two second differences as the measure
// of bend. A value of 8 with tol 0.25 gives sqrt(12) = 3.46, so 4 pieces.
void FlattenCubic(std::vector<Pt>& out, Pt p0, Pt c1, Pt c2, Pt p1, float tol) {
    const float d1 = std::hypot(p0.x - 2 * c1.x + c2.x, p0.y - 2 * c1.y + c2.y);
    const float d2 = std::hypot(c1.x - 2 * c2.x + p1.x, c1.y - 2 * c2.y + p1.y);
    const float dd = std::max(d1, d2) * 0.75f * 2;
    const int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(dd / (4 * tol)))), 1, 256);
    for (int i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / n, u = 1 - t;
        const float a = u * u * u, b = 3 * u * u * t, cc = 3 * u * t * t, d = t * t * t;
        out.push_back({a * p0.x + b * c1.x + cc * c2.x + d * p1.x, a * p0.y + b * c1.y + cc * c2.y + d * p1.y});
    }
}

// Adds the signed area one edge covers to the accumulation buffer (rows of `stride` cells).
// Summing the buffer in order then yields each pixel's coverage.
void AccumulateLine(std::vector<float>& acc, int w, int h, int stride, Pt p0, Pt p1, float sign) {
    // A level edge adds no area, and its slope would divide by zero.
    if (p0.y == p1.y) return;
    float dir = sign;
    // Edges are walked downwards; dir remembers the flip, so the two sides of a shape add opposite
    // amounts.
    if (p0.y > p1.y) {
        std::swap(p0, p1);
        dir = -dir;
    }
    const float dxdy = (p1.x - p0.x) / (p1.y - p0.y);
    float x = p0.x;
    float y0 = p0.y;
    // Skips the part above the mask by sliding x along the slope: from y = -2 with dxdy 0.5, x
    // moves by 1.
    if (y0 < 0) {
        x -= y0 * dxdy;
        y0 = 0;
    }
    const float y1 = std::min(p1.y, static_cast<float>(h));
    if (y0 >= y1) return;
    const float maxX = static_cast<float>(w);
    for (int y = static_cast<int>(y0); y < static_cast<int>(std::ceil(y1)) && y < h; ++y) {
        const size_t line = static_cast<size_t>(y) * stride;
        const float dy = std::min(static_cast<float>(y + 1), y1) - std::max(static_cast<float>(y), y0);
        const float xnext = x + dxdy * dy;
        const float d = dy * dir;
        // An edge left of the mask is pressed onto column 0 and still fills the pixels to its
        // right. One beyond the right side lands in the two spare cells of the row.
        float xa = std::clamp(x, 0.0f, maxX), xb = std::clamp(xnext, 0.0f, maxX);
        if (xa > xb) std::swap(xa, xb);
        const float xaFloor = std::floor(xa);
        const int xai = static_cast<int>(xaFloor);
        const float xbCeil = std::ceil(xb);
        const int xbi = static_cast<int>(xbCeil);
        // The row's piece stays within one pixel column. A vertical edge at x = 2.25 over a full
        // row adds 0.75 to cell 2 and 0.25 to cell 3, so the running sum reads 0.75, then 1.
        if (xbi <= xai + 1) {
            const float xmf = 0.5f * (xa + xb) - xaFloor;
            acc[line + xai] += d - d * xmf;
            acc[line + xai + 1] += d * xmf;
        } else {
            // The piece crosses several columns: a triangle in the first and last, equal steps of
            // s between. From x = 0 to 3 over a full row the cells get 1/6, 1/3, 1/3 and 1/6,
            // which sum to the whole d.
            const float s = 1.0f / (xb - xa);
            const float xaf = xa - xaFloor;
            const float a0 = 0.5f * s * (1 - xaf) * (1 - xaf);
            const float xbf = xb - xbCeil + 1;
            const float am = 0.5f * s * xbf * xbf;
            acc[line + xai] += d * a0;
            if (xbi == xai + 2) {
                acc[line + xai + 1] += d * (1 - a0 - am);
            } else {
                const float a1 = s * (1.5f - xaf);
                acc[line + xai + 1] += d * (a1 - a0);
                for (int xi = xai + 2; xi < xbi - 1; ++xi) acc[line + xi] += d * s;
                const float a2 = a1 + static_cast<float>(xbi - xai - 3) * s;
                acc[line + xbi - 1] += d * (1 - a2 - am);
            }
            acc[line + xbi] += d * am;
        }
        // Carries on from the unclamped x, so an edge that re-enters the mask does so at the right
        // place.
        x = xnext;
    }
}

// Shoelace sum, with j trailing i and starting at the last point to close the loop. With y
// pointing down, a positive result means clockwise on screen.
float SignedArea(const std::vector<Pt>& poly) {
    float a = 0;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        a += poly[j].x * poly[i].y - poly[i].x * poly[j].y;
    return a * 0.5f;
}

}  // namespace

Path::Contour& Path::Current() {
    // Drawing with no open contour starts one at the origin, not where the last contour ended.
    if (!open_) MoveTo(0, 0);
    return contours_.back();
}

Path& Path::MoveTo(float x, float y) {
    contours_.push_back({{x, y}, {}, false});
    open_ = true;
    return *this;
}

Path& Path::LineTo(float x, float y) {
    Current().segments.push_back({Op::Line, {}, {}, {x, y}});
    return *this;
}

Path& Path::QuadTo(float cx, float cy, float x, float y) {
    Current().segments.push_back({Op::Quad, {cx, cy}, {}, {x, y}});
    return *this;
}

Path& Path::CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y) {
    Current().segments.push_back({Op::Cubic, {c1x, c1y}, {c2x, c2y}, {x, y}});
    return *this;
}

Path& Path::Close() {
    open_ = false;
    return *this;
}

Path& Path::Hole() {
    // Acts on the last contour, open or closed, so call it straight after drawing the shape.
    if (!contours_.empty()) contours_.back().hole = true;
    return *this;
}

Path& Path::AddRect(float x, float y, float w, float h) {
    return MoveTo(x, y).LineTo(x + w, y).LineTo(x + w, y + h).LineTo(x, y + h).Close();
}

Path& Path::AddRoundRect(float x, float y, float w, float h, float r) {
    // The radius is held to half the shorter side so that opposite corners cannot overlap.
    r = std::min({r, w * 0.5f, h * 0.5f});
    if (r <= 0) return AddRect(x, y, w, h);
    // Distance from the square corner to each control point: about 4.48 for a radius of 10.
    const float k = r * (1 - kKappa);
    MoveTo(x + r, y).LineTo(x + w - r, y).CubicTo(x + w - k, y, x + w, y + k, x + w, y + r);
    LineTo(x + w, y + h - r).CubicTo(x + w, y + h - k, x + w - k, y + h, x + w - r, y + h);
    LineTo(x + r, y + h).CubicTo(x + k, y + h, x, y + h - k, x, y + h - r);
    LineTo(x, y + r).CubicTo(x, y + k, x + k, y, x + r, y);
    return Close();
}

Path& Path::AddEllipse(float cx, float cy, float rx, float ry) {
    const float kx = rx * kKappa, ky = ry * kKappa;
    MoveTo(cx + rx, cy);
    CubicTo(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
    CubicTo(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
    CubicTo(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
    CubicTo(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
    return Close();
}

Path& Path::AddPolygon(const std::vector<Pt>& points) {
    // Too few points add no contour, so a Hole chained after this would mark the one before.
    if (points.size() < 3) return *this;
    MoveTo(points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) LineTo(points[i].x, points[i].y);
    return Close();
}

Path& Path::AddStar(float cx, float cy, float outer, float inner, int points, float turn) {
    std::vector<Pt> pts;
    for (int i = 0; i < points * 2; ++i) {
        // Outer and inner corners alternate: 5 tips make 10 corners 36 degrees apart. The quarter
        // turn back puts the first at the top, as y grows downwards.
        const float ang = turn - kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(points);
        const float r = (i % 2 == 0) ? outer : inner;
        pts.push_back({cx + r * std::cos(ang), cy + r * std::sin(ang)});
    }
    return AddPolygon(pts);
}

// Mapping the control points maps the whole curve, so segments keep their kind and holes stay
// holes. The other path must not be this one, as the loop grows contours_ while reading other's.
Path& Path::Append(const Path& other, const Affine& m) {
    for (const Contour& c : other.contours_) {
        Contour t{m.Apply(c.start), {}, c.hole};
        for (const Segment& s : c.segments) t.segments.push_back({s.op, m.Apply(s.c1), m.Apply(s.c2), m.Apply(s.to)});
        contours_.push_back(std::move(t));
    }
    open_ = false;
    return *this;
}

Path Path::Transformed(const Affine& m) const {
    Path p;
    p.Append(*this, m);
    return p;
}

// Gives one polyline for each contour, in the same order, which FillInto relies on to look up the
// hole flag.
std::vector<std::vector<Pt>> Path::Flatten(float tolerance) const {
    std::vector<std::vector<Pt>> out;
    for (const Contour& c : contours_) {
        std::vector<Pt> poly{c.start};
        Pt cur = c.start;
        for (const Segment& s : c.segments) {
            if (s.op == Op::Line)
                poly.push_back(s.to);
            else if (s.op == Op::Quad)
                FlattenQuad(poly, cur, s.c1, s.to, tolerance);
            else
                FlattenCubic(poly, cur, s.c1, s.c2, s.to, tolerance);
            cur = s.to;
        }
        out.push_back(std::move(poly));
    }
    return out;
}

Mask Path::Rasterize(int width, int height) const {
    Mask m(width, height);
    FillInto(m);
    return m;
}

void Path::FillInto(Mask& mask) const {
    const int w = mask.width(), h = mask.height();
    if (w <= 0 || h <= 0 || contours_.empty()) return;
    const int stride = w + 2;
    // Two spare cells a row take what edges at the right border write to columns w and w + 1.
    std::vector<float> acc(static_cast<size_t>(stride) * h + 2, 0.0f);
    const auto polys = Flatten(0.2f);
    for (size_t ci = 0; ci < polys.size(); ++ci) {
        const auto& poly = polys[ci];
        if (poly.size() < 3) continue;
        // Every filled contour adds +1 inside, every hole -1, whichever way it was drawn.
        const float area = SignedArea(poly);
        if (area == 0) continue;
        // Inside, a filled contour sums to 1, and a hole over it brings that back to 0. Two
        // overlapping filled ones sum to 2, which the clamp below cuts to 1.
        const float sign = ((area > 0) ? -1.0f : 1.0f) * (contours_[ci].hole ? -1.0f : 1.0f);
        for (size_t i = 0; i < poly.size(); ++i)
            AccumulateLine(acc, w, h, stride, poly[i], poly[(i + 1) % poly.size()], sign);
    }
    std::vector<float>& out = mask.data();
    for (int y = 0; y < h; ++y) {
        float sum = 0;
        const size_t line = static_cast<size_t>(y) * stride;
        for (int x = 0; x < w; ++x) {
            sum += acc[line + x];
            const float cov = Clamp01(sum);
            float& o = out[static_cast<size_t>(y) * w + x];
            if (cov > o) o = cov;
        }
    }
}

}  // namespace art
