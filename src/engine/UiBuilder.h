#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

namespace engine {

// A rectangle in its parent's reference units (y up): its centre, then its size.
struct Rect {
    Vec2 centre;
    Vec2 size;
};

struct TextStyle {
    float fontSize = 28;
    bool bold = false;
    Color color;
    TextAlign align = TextAlign::Center;
    bool wrap = false;
};

// How a button looks. A text button's caption fills the button less `captionInset`; an icon
// button's glyph is `glyphFraction` of the button's width, or `glyphSide` units when that is set.
struct ButtonStyle {
    std::string sprite;
    Color tint;
    float sliceBorder = 0;
    TextStyle caption;
    Vec2 captionInset{20, 16};
    Color glyph;
    float glyphFraction = 0.55f;
    float glyphSide = 0;
};

// A popup: a dimmer that takes every tap meant for what lies below, with a window in the middle
// and, when given, a title near the window's top edge.
struct PopupStyle {
    Color dim;
    Vec2 dimmerSize;
    std::string windowSprite;
    Color windowColor;
    float windowSlice = 0;
    TextStyle title;
    float titleDrop = 56;    // from the window's top edge to the title's centre
    float titleInset = 200;  // the title is this much narrower than the window
};

// A scene that cannot be put together as written: a button or toggle whose binding names no
// registered operation, or names it with the wrong argument. Thrown in every build, so a broken
// button stops the game at start-up instead of doing nothing when tapped.
class SceneBuildError : public std::runtime_error {
public:
    explicit SceneBuildError(const std::string& what) : std::runtime_error(what) {}
};

// The one way the interface is built: every object is made under a parent, with a name and a
// rectangle, in that order. Buttons and toggles carry the operation they call as a binding
// ("Component.Operation", "Component.Operation(3)", "Component.Operation(true)"); Bind connects
// them once every part has registered its operations.
class UiBuilder {
public:
    explicit UiBuilder(Scene& scene) : scene_(scene) {}
    Scene& scene() { return scene_; }

    SceneObject* Box(SceneObject* parent, const std::string& name, Rect rect);
    // A picture on an object that already exists; it takes taps unless told otherwise.
    Image* Fill(SceneObject* object, const std::string& sprite, Color color = {}, bool takesTaps = true);
    // A picture of its own that lets taps through to what lies below.
    Image* Picture(SceneObject* parent, const std::string& name, Rect rect, const std::string& sprite,
                   Color color = {});
    // A text on an object that already exists (over its picture, if it has one).
    Text* Write(SceneObject* object, const std::string& text, const TextStyle& style);
    Text* Label(SceneObject* parent, const std::string& name, Rect rect, const std::string& text,
                const TextStyle& style);
    SceneObject* Button(SceneObject* parent, const std::string& name, Rect rect, const ButtonStyle& style,
                        const std::string& binding);
    SceneObject* TextButton(SceneObject* parent, const std::string& name, Rect rect, const std::string& caption,
                            const ButtonStyle& style, const std::string& binding);
    // A button with a glyph child named "Icon".
    SceneObject* IconButton(SceneObject* parent, const std::string& name, Rect rect, const std::string& glyph,
                            const ButtonStyle& style, const std::string& binding);
    // An on/off control on `offSprite`, whose child `onName` (showing `onSprite`) is shown while on.
    engine::Toggle* Toggle(SceneObject* parent, const std::string& name, Rect rect, const std::string& offSprite,
                           const std::string& onName, const std::string& onSprite, const std::string& binding);
    // A hidden popup: the returned dimmer, and its child "Window" in `window`.
    SceneObject* Popup(SceneObject* layer, const std::string& name, Vec2 windowSize, const std::string& title,
                       const PopupStyle& style, SceneObject*& window);

    // Binds every button and toggle under `root` (itself included) to the operation its binding
    // names. Throws SceneBuildError listing each one that has no binding or whose binding finds no
    // operation of that name and argument.
    void Bind(SceneObject* root) const;

private:
    void BindInto(SceneObject* o, std::vector<std::string>& faults) const;
    Scene& scene_;
};

}  // namespace engine
