#pragma once
#include "art/Bitmap.h"

namespace art {

// Pictures of the end-of-course panel: a trophy for a won course, a rain cloud for a lost one,
// and the ray burst that turns behind them (white, tinted by the image colour).
class EndArt {
public:
    static Bitmap Win(int width, int height);
    static Bitmap Lost(int width, int height);
    static Bitmap Turn(int width, int height);
};

}  // namespace art
