/*
 * Builds scene objects in layers: Box makes a bare object, and the other functions attach image,
 * text or button components to one and return the component, so that a caller can go on adjusting
 * it. TextButton puts an image and a button on one object and adds the caption as a child;
 * CloseButton is a TextButton without a caption, with an icon child instead.
 */
#include "services/ServiceUi.h"

namespace services::ui {

engine::SceneObject* Box(engine::Scene& scene, const std::string& name, engine::SceneObject* parent, engine::Vec2 centre,
                         engine::Vec2 size) {
    return scene.CreateObject(name, parent, centre, size);
}

engine::Image* Picture(engine::SceneObject* object, const std::string& sprite, engine::Color color, bool raycastTarget) {
    auto* img = object->AddComponent<engine::Image>();
    img->sprite = sprite;
    img->color = color;
    img->raycastTarget = raycastTarget;
    return img;
}

engine::Text* Label(engine::Scene& scene, const std::string& name, engine::SceneObject* parent, engine::Vec2 centre,
                    engine::Vec2 size, const std::string& text, float fontSize, engine::TextAlign align, bool bold,
                    engine::Color color) {
    auto* t = Box(scene, name, parent, centre, size)->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->align = align;
    t->bold = bold;
    t->color = color;
    return t;
}

engine::Button* TextButton(engine::Scene& scene, const std::string& name, engine::SceneObject* parent, engine::Vec2 centre,
                           engine::Vec2 size, const std::string& caption, std::function<void()> onClick,
                           const std::string& binding, const std::string& sprite) {
    engine::SceneObject* o = Box(scene, name, parent, centre, size);
    // Only the plain sprite takes the kButton tint; any other, such as CloseButton's circle, gets
    // a default Color.
    engine::Image* img = Picture(o, sprite, sprite == "ui/button" ? kButton : engine::Color{});
    img->sliceBorder = 16;
    auto* button = o->AddComponent<engine::Button>();
    button->onClick = std::move(onClick);
    button->binding = binding;
    // The label is 20 units narrower and 8 less high than the button: 200 by 60 gives 180 by 52.
    // An empty caption creates no child.
    if (!caption.empty()) Label(scene, "Label", o, {0, 0}, {size.x - 20, size.y - 8}, caption, 24, engine::TextAlign::Center, true);
    return button;
}

engine::Button* CloseButton(engine::Scene& scene, engine::SceneObject* parent, engine::Vec2 centre,
                            std::function<void()> onClick, const std::string& binding) {
    engine::Button* b = TextButton(scene, "Close", parent, centre, {72, 72}, "", std::move(onClick), binding, "ui/circle");
    engine::SceneObject* icon = Box(scene, "Icon", b->object(), {0, 0}, {40, 40});
    Picture(icon, "icon/close", engine::Color::Rgb255(30, 30, 30), false);
    return b;
}

}  // namespace services::ui
