#pragma once
#include <string>

#include "art/ArtFonts.h"

namespace art {

// The application icon, `side` pixels square, written as a PNG file. False with `why` set when
// the file cannot be written.
bool WriteIconPng(const ArtFonts& fonts, int side, const std::string& path, std::string* why);

}  // namespace art
