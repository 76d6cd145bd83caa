/*
 * Builds a list of candidate folders in order of preference and returns the first in which both
 * DejaVu fonts open for reading.
 */
#include "backends/desktop/AssetPaths.h"

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <vector>

namespace desktop {

bool AssetPaths::HoldsFonts(const std::string& dir) {
    return !dir.empty() && std::ifstream(FontDir(dir) + "/DejaVuSans.ttf").good() &&
           std::ifstream(FontDir(dir) + "/DejaVuSans-Bold.ttf").good();
}

std::string AssetPaths::Find() {
    std::vector<std::string> candidates;
    if (const char* env = std::getenv("QUILLORY_ASSETS")) candidates.push_back(env);
    if (char* base = SDL_GetBasePath()) {
        // SDL hands over an allocated string, so it is copied before being freed. The path ends in
        // a separator, which is why the suffixes are added without one.
        const std::string b(base);
        SDL_free(base);
        candidates.push_back(b + "../share/quillory");
        candidates.push_back(b + "assets");
    }
#ifdef QUILLORY_INSTALLED_ASSET_DIR
    candidates.push_back(QUILLORY_INSTALLED_ASSET_DIR);
#endif
#ifdef QUILLORY_ASSET_DIR
    candidates.push_back(QUILLORY_ASSET_DIR);
#endif
    for (const std::string& c : candidates)
        if (HoldsFonts(c)) return c;
    return {};
}

}  // namespace desktop
