#pragma once
#include <SDL.h>

#include <string>

#include "art/ArtFonts.h"
#include "platform/AppSettings.h"

namespace desktoptest {

inline std::string FontDir() { return std::string(QUILLORY_SOURCE_DIR) + "/assets/fonts"; }

// The shipped fonts, opened once for the whole test program.
inline const art::ArtFonts& Fonts() {
    static art::ArtFonts* fonts = [] {
        SDL_Init(0);
        auto* f = new art::ArtFonts;
        f->Open(FontDir());
        return f;
    }();
    return *fonts;
}

// The shipped settings with the house ads unpaced, so the first hole of a session opens with the
// interstitial that the screens show and close.
inline platform::AppSettings UnpacedAds() {
    platform::AppSettings s;
    s.interstitialIntervalSeconds = 0;
    s.interstitialAtSessionStart = true;
    return s;
}

}  // namespace desktoptest
