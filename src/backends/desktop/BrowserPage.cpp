/*
 * Passes each call on to the quilloryPage object of the Emscripten module, and gives fixed answers
 * in a build without Emscripten.
 */
#include "backends/desktop/BrowserPage.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// clang-format off
EM_JS(int, quillory_page_take_back_presses, (), {
    return Module.quilloryPage ? Module.quilloryPage.takeBackPresses() : 0;
});
EM_JS(int, quillory_page_had_gesture, (), {
    return Module.quilloryPage && Module.quilloryPage.gestured ? 1 : 0;
});
EM_JS(void, quillory_page_open, (const char* url), {
    if (Module.quilloryPage) Module.quilloryPage.openInNewTab(UTF8ToString(url));
});
// clang-format on
#endif

namespace desktop::browser {

#if defined(__EMSCRIPTEN__)
int TakeBackPresses() { return quillory_page_take_back_presses(); }
bool HadUserGesture() { return quillory_page_had_gesture() != 0; }
bool OpenInNewTab(const std::string& url) {
    quillory_page_open(url.c_str());
    // True says that this is a browser build, not that a tab opened: the script returns nothing to
    // tell.
    return true;
}
#else
int TakeBackPresses() { return 0; }
bool HadUserGesture() { return true; }
bool OpenInNewTab(const std::string& /*url*/) { return false; }
#endif

}  // namespace desktop::browser
