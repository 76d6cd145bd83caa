#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class SceneObject;

// A picture filling its object's rectangle. An empty sprite fills the rectangle with the colour.
class Image final : public Component {
public:
    Image() : Component(Drawn::Image) {}
    const char* TypeName() const override { return "Image"; }
    std::string sprite;
    Color color;
    bool raycastTarget = true;  // blocks taps to what lies below
    float sliceBorder = 0;      // reference units kept unscaled at each edge (nine-slice)
    bool preserveAspect = false;
    Ref<Image> ref() { return RefTo(this); }
};

enum class TextAlign { Left, Center, Right };

// A line or a few lines of text laid out in its object's rectangle; shrinks to fit it.
class Text final : public Component {
public:
    Text() : Component(Drawn::Text) {}
    const char* TypeName() const override { return "Text"; }
    std::string text;
    float fontSize = 28;
    Color color;
    TextAlign align = TextAlign::Center;
    bool bold = false;
    bool wrap = false;
    bool raycastTarget = false;
};

// A tap target that calls one operation. `binding` names it ("GameScript.BottomBtnFn(2)") for
// dumps and the documentation of the screens.
class Button : public Component {
public:
    const char* TypeName() const override { return "Button"; }
    bool ReceivesTaps() const override { return true; }
    void OnPointerClick() override {
        if (interactable && onClick) onClick();
    }
    bool TakesFocus() const override { return interactable; }
    char ShortcutKey() const override { return interactable ? shortcut : 0; }
    std::function<void()> onClick;
    std::string binding;
    bool interactable = true;
    char shortcut = 0;  // a letter key that taps it, 'a' to 'z'; 0 for none
};

// An on/off control; a tap flips it and reports the new state. `graphic` is shown while on.
class Toggle : public Component {
public:
    const char* TypeName() const override { return "Toggle"; }
    bool ReceivesTaps() const override { return true; }
    void OnPointerClick() override;
    bool TakesFocus() const override { return true; }
    void SetIsOn(bool on, bool notify = true);
    bool isOn = false;
    Ref<SceneObject> graphic;
    std::function<void(bool)> onValueChanged;
    std::string binding;
};

// A vertical scrolling view over `content`; position 1 shows the top, 0 the bottom.
class ScrollView final : public Component {
public:
    ScrollView() : Component(Drawn::ScrollView) {}
    const char* TypeName() const override { return "ScrollView"; }
    Ref<SceneObject> content;
    double verticalNormalizedPosition = 1;
    float lineSpacing = 0;  // when non-zero, content children are stacked this far apart
    // A long list can be shown through a few reused line objects: with `lineCount` set, the list
    // has that many lines, and the content's active children show lines firstLine, firstLine+1...
    int lineCount = -1;  // -1: one line per active child of the content
    int firstLine = 0;

    // Lines in the list, and the line the first active child shows.
    int LineCount() const;
    int FirstShownLine() const { return lineCount >= 0 ? firstLine : 0; }
    // The first line at least partly in a view `viewHeight` high at the current position.
    int FirstLineInView(float viewHeight) const;
};

// The root of the interface: maps reference units to screen pixels.
class Canvas : public Component {
public:
    const char* TypeName() const override { return "Canvas"; }
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0;  // 0: fit the width, 1: fit the height
    // Pixels per reference unit for a screen of this size.
    float ScaleFactor(float screenWidth, float screenHeight) const;
    // The part of the canvas such a screen shows, in reference units around the canvas centre:
    // the reference resolution itself on a screen of its shape, more of one side on any other.
    Vec2 VisibleSize(float screenWidth, float screenHeight) const;
};

}  // namespace engine
