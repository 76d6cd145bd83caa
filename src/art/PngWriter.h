#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace art {

// Writes straight RGBA pixels (R, G, B, A bytes, rows top to bottom) as a PNG file.
class PngWriter {
public:
    static bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                      std::string* error = nullptr);
};

}  // namespace art
