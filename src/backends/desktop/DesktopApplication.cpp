#include "backends/desktop/DesktopApplication.h"

#include <SDL.h>

#include <cstdio>
#include <ctime>

namespace desktop {

void DesktopApplication::OpenURL(const std::string& url) {
    ++urlsOpened_;
    // Only web addresses leave the game; anything else would be run by the desktop's opener.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        log_.LogError("not opening \"" + url + "\": not a web address");
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) log_.LogError("cannot open " + url + ": " + SDL_GetError());
}

platform::LocalDateTime DesktopApplication::Now() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string DesktopApplication::FormatGeneralDateTime(const platform::LocalDateTime& t) const {
    return dateTimeFormat_.Format(t);
}

}  // namespace desktop
