#include "screens/SplashScript.h"

#include "screens/BackKey.h"

namespace quillory {

void SplashScript::Start() { StartRoutine("LoadHomeScreen", LoadHomeScreen()); }

engine::Routine SplashScript::LoadHomeScreen() {
    co_await engine::WaitSeconds(1.5);
    // Hiding our own object stops this routine once it suspends; the next step still runs.
    object()->SetActive(false);
    SetShown(homePanel.get(), true);
}

}  // namespace quillory
