#pragma once
#include <string>

namespace desktop {

// Where the game's assets (fonts and their licence) are: $QUILLORY_ASSETS, the share folder
// next to the executable's prefix (../share/quillory), the installed folder, then the source
// tree's assets/. Empty when none holds the fonts.
class AssetPaths {
public:
    static std::string Find();
    static std::string FontDir(const std::string& assets) { return assets + "/fonts"; }
    static bool HoldsFonts(const std::string& dir);
};

}  // namespace desktop
