#pragma once
#include <string>

// The game's pictured content: the themes, the card face sets and the card backs, with the
// sprite names the scene asks for and the art draws. The wiring, the art, the desktop renderer
// and loop and the theme panel all take their counts from here, so adding a back is one entry
// below and its drawing in art/CardBackArt.cpp. Header only and free of every other layer, so
// any layer may use it.
namespace content {

// A theme is a table background and the card back shown while no back has been chosen on its
// own; theme t's back is back t.
struct Theme {
    const char* name;  // shown on the theme panel
};
inline constexpr Theme kThemes[] = {{"Classic green"}, {"Midnight blue"}};
inline constexpr int kThemeCount = static_cast<int>(sizeof kThemes / sizeof kThemes[0]);

// A face set holds one face for each deck value 0 to 52 (52 is the joker).
struct FaceSet {
    const char* name;
};
inline constexpr FaceSet kFaceSets[] = {{"Classic"}, {"Four colours"}, {"Large index"}, {"Dark"}};
inline constexpr int kFaceSetCount = static_cast<int>(sizeof kFaceSets / sizeof kFaceSets[0]);
inline constexpr int kFacesPerSet = 53;

struct CardBack {
    const char* name;
};
inline constexpr CardBack kBacks[] = {{"Red lattice"}, {"Ivory rosette"}, {"Green quill"}, {"Black and gold"}};
inline constexpr int kBackCount = static_cast<int>(sizeof kBacks / sizeof kBacks[0]);

static_assert(kBackCount >= kThemeCount, "every theme needs a back of its own");

// Sprite names: "face/<set>/<deck value>", "back/<back>", "bg/<theme>".
inline constexpr const char* kFacePrefix = "face/";
inline constexpr const char* kBackPrefix = "back/";
inline constexpr const char* kBackgroundPrefix = "bg/";

inline std::string FaceSprite(int set, int deckValue) {
    return kFacePrefix + std::to_string(set) + "/" + std::to_string(deckValue);
}
inline std::string BackSprite(int back) { return kBackPrefix + std::to_string(back); }
inline std::string BackgroundSprite(int theme) { return kBackgroundPrefix + std::to_string(theme); }

inline bool IsFaceSprite(const std::string& sprite) { return sprite.rfind(kFacePrefix, 0) == 0; }
inline bool IsBackSprite(const std::string& sprite) { return sprite.rfind(kBackPrefix, 0) == 0; }
inline bool IsBackgroundSprite(const std::string& sprite) { return sprite.rfind(kBackgroundPrefix, 0) == 0; }

// The theme a background sprite shows; a name that is no listed theme's background gives -1.
inline int BackgroundTheme(const std::string& sprite) {
    for (int t = 0; t < kThemeCount; ++t)
        if (sprite == BackgroundSprite(t)) return t;
    return -1;
}

inline bool IsTheme(int theme) { return theme >= 0 && theme < kThemeCount; }
inline bool IsFaceSet(int set) { return set >= 0 && set < kFaceSetCount; }
inline bool IsBack(int back) { return back >= 0 && back < kBackCount; }

}  // namespace content
