#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "art/ArtTypes.h"
#include "art/Mask.h"

namespace art {

// An RGBA picture, premultiplied 8 bits a channel while it is being painted; handed to the
// renderer as straight RGBA (bytes R, G, B, A).
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return px_.empty(); }

    void Clear(Rgba c);
    // Takes over premultiplied RGBA bytes of this bitmap's size (opaque pixels need no change).
    void SetPremultiplied(std::vector<uint8_t> rgba);
    // Paints `c` through the mask placed at (dx, dy), source over.
    void Fill(const Mask& m, Rgba c, int dx = 0, int dy = 0);
    // Paints a colour chosen per pixel (in this bitmap's coordinates) through the mask.
    void FillShaded(const Mask& m, const std::function<Rgba(float x, float y)>& shade, int dx = 0, int dy = 0);
    // Paints a colour chosen per row (vertical gradients) through the mask.
    void FillRows(const Mask& m, const std::function<Rgba(float y)>& shade, int dx = 0, int dy = 0);
    // Source-over of another bitmap at (dx, dy), with an extra opacity.
    void Draw(const Bitmap& src, int dx, int dy, float opacity = 1);
    // Multiplies every pixel's alpha (and premultiplied colour) by the mask: clips to a shape.
    void ClipTo(const Mask& m, int dx = 0, int dy = 0);
    // The picture turned by half a turn.
    Bitmap Turned() const;
    // The picture turned about its centre by any angle, on a canvas grown to hold it; the
    // offset of the old top-left corner inside it is returned in (offX, offY).
    Bitmap Rotated(float radians, int& offX, int& offY) const;
    // Straight colour of one pixel; transparent outside.
    Rgba Pixel(int x, int y) const;
    // Straight RGBA bytes, rows top to bottom, `width * 4` bytes each.
    std::vector<uint8_t> StraightRgba() const;
    // Premultiplied bytes as painted.
    const std::vector<uint8_t>& Premultiplied() const { return px_; }
    size_t ByteSize() const { return px_.size(); }

private:
    void Blend(size_t i, float r, float g, float b, float a);
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> px_;
};

}  // namespace art
