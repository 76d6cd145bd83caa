// quillory-icon: draws the application icon at build time, with the game's own art code, for the
// desktop entry. Only the art is linked, so relinking the game does not draw the icons again.
#include <cstdlib>
#include <iostream>
#include <string>

#include "art/ArtFonts.h"
#include "art/IconFile.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: quillory-icon FONT_DIR SIZE FILE.png" << std::endl;
        return 2;
    }
    const int side = std::atoi(argv[2]);
    if (side < 16 || side > 4096) {
        std::cerr << "quillory-icon: SIZE is from 16 to 4096 pixels, got " << argv[2] << std::endl;
        return 2;
    }
    art::ArtFonts fonts;
    if (!fonts.Open(argv[1])) {
        std::cerr << "quillory-icon: cannot open the fonts in " << argv[1] << std::endl;
        return 1;
    }
    std::string why;
    if (!art::WriteIconPng(fonts, side, argv[3], &why)) {
        std::cerr << "quillory-icon: " << why << std::endl;
        return 1;
    }
    return 0;
}
