#pragma once
#include <string>

#include "engine/UiBuilder.h"

// The look of the screens the local services draw in the scene (house ads, the test suite, the
// leaderboard): light text on dark panels, built with engine::UiBuilder like every other screen.
namespace services::ui {

inline const engine::Color kPanel = engine::Color::Rgb255(22, 28, 38, 250);
inline const engine::Color kText = engine::Color::Rgb255(236, 240, 245);
inline const engine::Color kDimText = engine::Color::Rgb255(160, 170, 185);
inline const engine::Color kAccent = engine::Color::Rgb255(255, 196, 64);
inline const engine::Color kButton = engine::Color::Rgb255(56, 92, 140);

inline engine::TextStyle Text(float fontSize, engine::TextAlign align = engine::TextAlign::Center, bool bold = false,
                              engine::Color color = kText) {
    return {fontSize, bold, color, align, false};
}

// A nine-sliced button with a caption; the plain button sprite is tinted blue.
inline engine::ButtonStyle Button(const std::string& sprite = "ui/button") {
    engine::ButtonStyle s;
    s.sprite = sprite;
    s.tint = sprite == "ui/button" ? kButton : engine::Color{};
    s.sliceBorder = 16;
    s.caption = Text(24, engine::TextAlign::Center, true);
    s.captionInset = {20, 8};
    return s;
}

// The round close button in a panel's corner: 72 units with a dark 40-unit cross.
inline constexpr engine::Vec2 kCloseSize{72, 72};
inline engine::ButtonStyle Close() {
    engine::ButtonStyle s = Button("ui/circle");
    s.glyph = engine::Color::Rgb255(30, 30, 30);
    s.glyphSide = 40;
    return s;
}

}  // namespace services::ui
