#include "backends/desktop/DesktopApplication.h"

#include <SDL.h>

#include <cstdio>
#include <ctime>

#include "backends/desktop/BrowserPage.h"
#include "platform/AppSettingsFile.h"
#include "platform/LogText.h"

namespace desktop {

bool DesktopApplication::OpenURL(const std::string& url) {
    ++urlsOpened_;
    // Only well-formed https addresses leave the game; anything else would be handed to the
    // desktop's opener to interpret. SDL runs xdg-open with the address as its one argument, no
    // shell between; xdg-open takes no "--" (it refuses it as an unknown option), and an address
    // that begins with "https://" can never read as one of its options.
    if (!platform::IsHttpsAddress(url)) {
        log_.LogError("not opening \"" + platform::LogText(url) + "\": not a well-formed https address");
        return false;
    }
#if defined(__EMSCRIPTEN__)
    // SDL's own opener here leaves the new tab a handle on the game's page.
    return browser::OpenInNewTab(url);
#else
    // SDL waits for xdg-open, which fails when no browser is set up.
    if (SDL_OpenURL(url.c_str()) != 0) {
        log_.LogError("cannot open " + platform::LogText(url) + ": " + SDL_GetError());
        return false;
    }
    return true;
#endif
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
