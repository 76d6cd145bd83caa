#pragma once
#include "art/Bitmap.h"
#include "art/Path.h"
#include "content/GameContent.h"

namespace art {

// Card backs, drawn at any pixel size: a white margin round a patterned panel.
//   0 red lattice (theme 0)   1 ivory with a navy rosette (theme 1)   2 green quill emblem
//   3 black and gold
class CardBackArt {
public:
    // Design b is content::kBacks[b]; out-of-range designs draw design 0.
    static Bitmap Back(int design, int width, int height);
    // The game's quill emblem in a 100 x 100 box, pointing up and to the right.
    static Path Quill();
    // The quill's spine, as a polyline in the same box.
    static std::vector<Pt> QuillSpine();
};

}  // namespace art
