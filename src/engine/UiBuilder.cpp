/*
 * Builds interface objects in a scene and connects their controls to operations. Box is the single
 * place where an object is created; Fill and Write put a picture or a text on it, and the larger
 * builders are made of these steps. While the tree is being built, a control only stores its
 * binding as text. Bind later walks the finished tree, parses each binding, looks it up in the
 * scene's operations and reports what failed in one exception.
 */
#include "engine/UiBuilder.h"

#include <cerrno>
#include <cstdlib>

namespace engine {

SceneObject* UiBuilder::Box(SceneObject* parent, const std::string& name, Rect rect) {
    return scene_.CreateObject(name, parent, rect.centre, rect.size);
}

Image* UiBuilder::Fill(SceneObject* object, const std::string& sprite, Color color, bool takesTaps) {
    auto* img = object->AddComponent<Image>();
    img->sprite = sprite;
    img->color = color;
    img->raycastTarget = takesTaps;
    return img;
}

Image* UiBuilder::Picture(SceneObject* parent, const std::string& name, Rect rect, const std::string& sprite,
                          Color color) {
    return Fill(Box(parent, name, rect), sprite, color, false);
}

Text* UiBuilder::Label(SceneObject* parent, const std::string& name, Rect rect, const std::string& text,
                       const TextStyle& style) {
    return Write(Box(parent, name, rect), text, style);
}

Text* UiBuilder::Write(SceneObject* object, const std::string& text, const TextStyle& style) {
    auto* t = object->AddComponent<Text>();
    t->text = text;
    t->fontSize = style.fontSize;
    t->bold = style.bold;
    t->color = style.color;
    t->align = style.align;
    t->wrap = style.wrap;
    return t;
}

SceneObject* UiBuilder::Button(SceneObject* parent, const std::string& name, Rect rect, const ButtonStyle& style,
                               const std::string& binding) {
    SceneObject* o = Box(parent, name, rect);
    // Leaving out Fill's last argument makes this picture a raycast target, which Picture would
    // not do.
    Fill(o, style.sprite, style.tint)->sliceBorder = style.sliceBorder;
    // The qualified name is needed: inside this class plain Button means the method.
    o->AddComponent<engine::Button>()->binding = binding;
    return o;
}

SceneObject* UiBuilder::TextButton(SceneObject* parent, const std::string& name, Rect rect, const std::string& caption,
                                   const ButtonStyle& style, const std::string& binding) {
    SceneObject* o = Button(parent, name, rect, style, binding);
    // An empty caption creates no Label child at all. The inset is taken off the whole size, half
    // on each side: a 200 by 80 button with the default {20, 16} gets a 180 by 64 caption.
    if (!caption.empty())
        Label(o, "Label", {{0, 0}, {rect.size.x - style.captionInset.x, rect.size.y - style.captionInset.y}}, caption,
              style.caption);
    return o;
}

SceneObject* UiBuilder::IconButton(SceneObject* parent, const std::string& name, Rect rect, const std::string& glyph,
                                   const ButtonStyle& style, const std::string& binding) {
    SceneObject* o = Button(parent, name, rect, style, binding);
    // The fraction scales width and height separately, so the icon keeps the button's proportions:
    // 100 by 60 at 0.55 gives 55 by 33. A positive glyphSide gives a square instead.
    const Vec2 side = style.glyphSide > 0 ? Vec2{style.glyphSide, style.glyphSide}
                                          : Vec2{rect.size.x * style.glyphFraction, rect.size.y * style.glyphFraction};
    Picture(o, "Icon", {{0, 0}, side}, glyph, style.glyph);
    return o;
}

engine::Toggle* UiBuilder::Toggle(SceneObject* parent, const std::string& name, Rect rect, const std::string& offSprite,
                                  const std::string& onName, const std::string& onSprite, const std::string& binding) {
    SceneObject* o = Box(parent, name, rect);
    Fill(o, offSprite);
    // Picture turns raycasting off, so the on-image does not take the tap from the off-picture it
    // covers.
    SceneObject* on = Picture(o, onName, {{0, 0}, rect.size}, onSprite)->object();
    auto* toggle = o->AddComponent<engine::Toggle>();
    toggle->graphic = RefTo(on);
    toggle->SetIsOn(false, false);
    toggle->binding = binding;
    return toggle;
}

SceneObject* UiBuilder::Popup(SceneObject* layer, const std::string& name, Vec2 windowSize, const std::string& title,
                              const PopupStyle& style, SceneObject*& window) {
    SceneObject* root = Box(layer, name, {{0, 0}, style.dimmerSize});
    Fill(root, "", style.dim);
    window = Box(root, "Window", {{0, 0}, windowSize});
    Fill(window, style.windowSprite, style.windowColor)->sliceBorder = style.windowSlice;
    // Positions count from the window's centre, so the top edge is at half the height: in an 800
    // by 600 window with the default style the title is centred at y = 300 - 56 = 244 and is 600
    // wide.
    if (!title.empty())
        Label(window, "Title", {{0, windowSize.y / 2 - style.titleDrop}, {windowSize.x - style.titleInset, 60}}, title,
              style.title);
    // Bind does not look at the active state, so a popup's controls can be bound while it is
    // hidden.
    root->SetActive(false);
    return root;
}

namespace {

// "Component.Operation" with an optional "(argument)": false when it is not of that form.
struct ParsedBinding {
    std::string component, operation, argument;
    // Tells "A.B()" from "A.B"; the argument is empty in both.
    bool hasArgument = false;
};

// Cuts at the first dot and the first parenthesis after it. In "Deck.Open(3)" these are at 4 and
// 9, which gives "Deck", "Open" and "3". On false, `out` may be partly filled and must not be
// used.
bool Parse(const std::string& binding, ParsedBinding& out) {
    const size_t dot = binding.find('.');
    if (dot == std::string::npos || dot == 0) return false;
    const size_t paren = binding.find('(', dot);
    out.component = binding.substr(0, dot);
    out.operation = binding.substr(dot + 1, paren == std::string::npos ? std::string::npos : paren - dot - 1);
    if (out.operation.empty()) return false;
    if (paren == std::string::npos) return true;
    // The last character must be ')', so it lies after the '(' and the length computed below
    // cannot wrap below zero.
    if (binding.back() != ')') return false;
    out.hasArgument = true;
    out.argument = binding.substr(paren + 1, binding.size() - paren - 2);
    return true;
}

// The argument a binding passes, checked against what the operation takes.
bool ArgumentFor(const Operations::Entry& e, const ParsedBinding& b, int& arg) {
    arg = 0;
    switch (e.arg) {
        // Even empty parentheses are refused here, because they set hasArgument.
        case ArgKind::None: return !b.hasArgument;
        case ArgKind::Bool:
            if (b.argument != "true" && b.argument != "false") return false;
            arg = b.argument == "true" ? 1 : 0;
            return true;
        case ArgKind::Int: {
            // strtol would turn an empty argument into 0 and stop at the terminator, which looks
            // like success.
            if (b.argument.empty()) return false;
            char* end = nullptr;
            // strtol sets errno on overflow but does not reset it on success, so an old error
            // would be taken for a new one.
            errno = 0;
            const long v = std::strtol(b.argument.c_str(), &end, 10);
            // The check on `end` refuses trailing characters, as in "3x"; the range makes the cast
            // to int lossless.
            if (errno != 0 || *end != '\0' || v < -1000000 || v > 1000000) return false;
            arg = static_cast<int>(v);
            return true;
        }
    }
    return false;
}

}  // namespace

void UiBuilder::BindInto(SceneObject* o, std::vector<std::string>& faults) const {
    const Operations& ops = scene_.operations();
    if (auto* button = o->GetComponent<engine::Button>()) {
        ParsedBinding b;
        // A malformed binding and an unknown operation both end as null and share one message; `b`
        // is read further only when an entry was found.
        const Operations::Entry* e = Parse(button->binding, b) ? ops.Find(b.component, b.operation) : nullptr;
        int arg = 0;
        if (!e)
            faults.push_back(o->Path() + ": no operation \"" + button->binding + "\"");
        else if (!ArgumentFor(*e, b, arg))
            faults.push_back(o->Path() + ": wrong argument in \"" + button->binding + "\"");
        else
            ops.Bind(*button, b.component, b.operation, arg);
    }
    if (auto* toggle = o->GetComponent<engine::Toggle>()) {
        ParsedBinding b;
        const Operations::Entry* e = Parse(toggle->binding, b) ? ops.Find(b.component, b.operation) : nullptr;
        if (!e)
            faults.push_back(o->Path() + ": no operation \"" + toggle->binding + "\"");
        else if (e->arg != ArgKind::Bool || b.hasArgument)
            faults.push_back(o->Path() + ": a toggle needs an operation taking true or false, not \"" +
                             toggle->binding + "\"");
        else
            ops.BindToggle(*toggle, b.component, b.operation);
    }
    // Faults are collected rather than thrown here, so the walk reaches the whole tree and one run
    // shows them all.
    for (int i = 0; i < o->childCount(); ++i) BindInto(o->GetChild(i), faults);
}

void UiBuilder::Bind(SceneObject* root) const {
    if (!root) return;
    std::vector<std::string> faults;
    BindInto(root, faults);
    if (faults.empty()) return;
    std::string what = "scene: " + std::to_string(faults.size()) + " unbound control(s):";
    for (const std::string& f : faults) what += "\n  " + f;
    // Controls without a fault are already bound by this point; the throw does not undo them.
    throw SceneBuildError(what);
}

}  // namespace engine
