#pragma once
#include <cstdint>

namespace desktop {

// The colour an image or text is drawn in, 0 to 255 a channel.
struct Tint {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool IsWhite() const { return r == 255 && g == 255 && b == 255 && a == 255; }
    uint32_t Packed() const {
        return (static_cast<uint32_t>(r) << 24) | (static_cast<uint32_t>(g) << 16) | (static_cast<uint32_t>(b) << 8) |
               a;
    }
    friend bool operator==(const Tint&, const Tint&) = default;
};

}  // namespace desktop
