#pragma once
#include <string>
#include <vector>

#include "art/AdArt.h"
#include "art/ArtFonts.h"
#include "art/Bitmap.h"
#include "art/CardFaceArt.h"
#include "art/IconArt.h"
#include "art/UiArt.h"

namespace art {

// Draws any sprite of the game by its id, at the pixel size it is shown at:
//   face/<set>/<deckValue>   back/<i>   bg/<theme>   card/shadow  card/base  card/glow
//   icon/<name>   end/win  end/lost  end/turn   ad/rewarded  ad/banner
//   ad/theme/<theme>  ad/faces/<set>  ad/back/<back>  ad/daily  ad/stats (the house interstitials)
//   ui/panel  ui/button  ui/button_primary  ui/pill  ui/circle  ui/toggle_on  ui/toggle_off  ui/logo
//   ui/icon (the application's icon, for the desktop entry)
// Numbers out of range fall back to the first set, back or theme.
class SpriteLibrary {
public:
    explicit SpriteLibrary(const ArtFonts& fonts) : faces_(fonts), icons_(fonts), ui_(fonts), ads_(fonts, faces_) {}
    // `scale` is pixels per reference unit. Empty bitmap for an unknown id.
    Bitmap Build(const std::string& id, int width, int height, float scale) const;
    static bool Known(const std::string& id);
    // Every id there is, for previews and tests.
    static std::vector<std::string> AllIds();
    // What the id belongs to: "face/<set>", "back", "bg" or the id itself.
    static std::string Group(const std::string& id);
    // Reads "face/<set>/<value>"; false for any other id.
    static bool ParseFace(const std::string& id, int& set, int& value);

private:
    CardFaceArt faces_;
    IconArt icons_;
    UiArt ui_;
    AdArt ads_;
};

}  // namespace art
