#pragma once
#include "engine/UiBuilder.h"

// The look shared by the game panel and the screens: light windows with dark ink on the felt.
namespace quillory::style {

inline const engine::Color kInk = engine::Color::Rgb255(20, 40, 30);       // titles and captions on light windows
inline const engine::Color kSoftInk = engine::Color::Rgb255(60, 70, 64);   // body text
inline const engine::Color kDim = engine::Color::Rgb255(0, 0, 0, 150);     // dimmer behind a popup
inline const engine::Color kLight = engine::Color::Rgb255(245, 247, 240);  // text on the felt
inline constexpr engine::Vec2 kScreen{1280, 720};
// Wider and taller than the canvas any screen shows, landscape or upright, up to 3.2 : 1.
inline constexpr engine::Vec2 kCover{4096, 4096};

inline engine::TextStyle Ink(float fontSize, bool bold = false, engine::Color color = kInk,
                             engine::TextAlign align = engine::TextAlign::Center) {
    return {fontSize, bold, color, align, false};
}

// Every popup of the game: a full-screen dimmer and a nine-sliced light window.
inline const engine::PopupStyle kPopup{kDim, kCover, "ui/panel", {}, 24, Ink(38, true), 56, 200};

// The wide buttons with a caption; the primary one is the action a player most likely wants.
inline engine::ButtonStyle CaptionButton(bool primary) {
    engine::ButtonStyle s;
    s.sprite = primary ? "ui/button_primary" : "ui/button";
    s.sliceBorder = 20;
    s.caption = Ink(28, true);
    s.captionInset = {20, 16};
    return s;
}

// A round button with a white glyph.
inline engine::ButtonStyle RoundButton(engine::Color tint) {
    engine::ButtonStyle s;
    s.sprite = "ui/circle";
    s.tint = tint;
    return s;
}

// A button that is its picture alone (toggles, theme and card choices).
inline engine::ButtonStyle PictureButton(const std::string& sprite) {
    engine::ButtonStyle s;
    s.sprite = sprite;
    return s;
}

// The closing cross in a window's top-right corner.
inline engine::SceneObject* CloseButton(engine::UiBuilder& b, engine::SceneObject* window, const std::string& binding) {
    const engine::Vec2 half{window->size.x / 2, window->size.y / 2};
    return b.IconButton(window, "CloseBtn", {{half.x - 44, half.y - 44}, {72, 72}}, "icon/close",
                        RoundButton(engine::Color::Rgb255(24, 70, 48)), binding);
}

}  // namespace quillory::style
