#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Application.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace platform {
class Preferences;
}

namespace script {

// A checked command, ready to run. It returns an error only when it changed nothing.
using Action = std::function<std::string()>;
using Words = std::vector<std::string>;

// What a script drives: an app on a virtual clock, whose time passes only in the whole frames
// the script steps. The headless back end is one host, the desktop game's screenshot session
// another.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    // The program a bad line's message names ("quillory-headless: line 3: ...").
    virtual std::string ProgramName() const = 0;

    virtual engine::Scene& scene() = 0;
    virtual platform::Preferences& prefs() = 0;
    virtual double frameLength() const = 0;
    // One frame of `frameLength()` seconds.
    virtual void StepFrame() = 0;
    virtual void SetScreenSize(float width, float height) = 0;
    virtual void GoToBackground() = 0;
    virtual void ComeToForeground() = 0;
    // From now on the app's local date and time starts at `t` and runs on with the frames.
    virtual void SetClock(const platform::LocalDateTime& t) = 0;
    // The scene object of the card with this card index in the current deal, or nullptr.
    virtual engine::SceneObject* CardObject(int index) = 0;

    // A command of this host's own, beyond the language's (the headless back end's SDK answers
    // and dumps). False when `words[0]` names none of them; otherwise `action` is the checked
    // command, or empty with `why` saying what is wrong. `write` prints one answer line.
    virtual bool ParseOwnCommand(const Words& words, const std::function<void(const std::string&)>& write,
                                 Action& action, std::string& why) {
        (void)words, (void)write, (void)action, (void)why;
        return false;
    }
};

}  // namespace script
