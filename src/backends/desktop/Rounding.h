#pragma once
#include <cmath>

namespace desktop {

// std::lround's result (halves away from zero) without the call into the maths library, which is
// not inlined: the renderer rounds several times for every step of every frame.
inline long RoundHalfAway(float v) {
    if (!(std::fabs(v) < 1e9f)) return std::lround(v);  // NaN and the far range as the library has them
    const long whole = static_cast<long>(v);            // towards zero
    const float rest = v - static_cast<float>(whole);   // exact: v's fraction
    return whole + (rest >= 0.5f ? 1 : (rest <= -0.5f ? -1 : 0));
}

}  // namespace desktop
