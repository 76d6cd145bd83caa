#pragma once
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Scene;
class SceneObject;

// The keyboard focus: the one receiver that Enter or Space taps, moved by the arrows and Tab.
//
// Keys reach the receivers that take focus (`Component::TakesFocus`) in the topmost interactive
// layer: drawn after the last tap-taking picture that covers the whole canvas (a popup's dimmer, a
// full-screen panel), active, with their centre on the screen. An open popup therefore traps the
// focus, and every screen gets it from its buttons and toggles with no code of its own. Tab goes
// through them in reading order (rows from the top, left to right in a row, a row being the items
// whose centres lie within each other's height), the arrows to the nearest one in that direction.
// The focus starts on a layer's largest control, its main action. Each layer keeps where its focus
// was, so closing a popup gives the focus back to what had it.
// When the focused receiver goes away (a card played, a button hidden) the focus moves to the one
// nearest to where it was. The focus is shown only after a key: a pointer hides it.
class Focus {
public:
    explicit Focus(Scene& scene) : scene_(scene) {}

    // The receivers the keys reach now, in the order Tab goes through them.
    std::vector<SceneObject*> Order() const;
    // The focused receiver while the focus is shown, else nullptr.
    SceneObject* Shown() const;
    bool IsShown() const { return shown_; }
    // A pointer was used: the focus stays hidden until the next key that moves or presses.
    void Hide();
    // Acts on one key and returns the receiver it taps, if any (the scene delivers the tap). While
    // the focus is hidden, a moving or pressing key only shows it. A letter taps the receiver of
    // the topmost layer that answers to it, the focus shown or not.
    SceneObject* Handle(KeyPress key);
    // Keeps the focus on a receiver the keys reach and the marker over it; after each frame while
    // the focus is shown.
    void Refresh();
    // A picture that lets taps through, shown over the focused receiver: its rectangle is the
    // receiver's and `margin` units more on each side.
    void SetMarker(SceneObject* marker, float margin);

private:
    struct Reach {
        std::vector<SceneObject*> order;  // reading order
        std::vector<SceneObject*> shortcuts;
        SceneObject* layer = nullptr;  // the covering picture the layer starts at; nullptr: none
    };
    struct Memory {
        Ref<SceneObject> layer;
        bool base = false;  // the layer with no covering picture under it
        Ref<SceneObject> focus;
    };
    Reach Gather() const;
    void Settle(const Reach& r);
    SceneObject* Toward(const Reach& r, Key direction) const;
    void PlaceMarker();

    Scene& scene_;
    Ref<SceneObject> current_;
    Ref<SceneObject> layer_;
    bool layerIsBase_ = true;
    std::vector<Memory> memories_;
    Vec2 lastAt_;  // the focused receiver's centre when last seen
    bool hasLastAt_ = false;
    bool shown_ = false;
    Ref<SceneObject> marker_;
    float margin_ = 0;
};

}  // namespace engine
