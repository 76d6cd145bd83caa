/*
 * Renders the "ui/icon" sprite as a square of the given side and writes it as PNG, returning the
 * writer's result.
 */
#include "art/IconFile.h"

#include "art/PngWriter.h"
#include "art/SpriteLibrary.h"

namespace art {

bool WriteIconPng(const ArtFonts& fonts, int side, const std::string& path, std::string* why) {
    const Bitmap icon = SpriteLibrary(fonts).Build("ui/icon", side, side, 1);
    return PngWriter::Write(path, icon.width(), icon.height(), icon.StraightRgba(), why);
}

}  // namespace art
