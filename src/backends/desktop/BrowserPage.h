#pragma once
#include <string>

namespace desktop::browser {

// The web page around the game (web/platform.js). Outside a browser build none of it exists: no
// back presses, a gesture long since made, and no page to open addresses from.

// How many times the player went back (gesture or button) since the last call.
int TakeBackPresses();
// Whether the page has had the player's first gesture, after which browsers let sound start.
bool HadUserGesture();
// Opens the address in a new tab that cannot reach the game's page; false outside a browser.
bool OpenInNewTab(const std::string& url);

}  // namespace desktop::browser
