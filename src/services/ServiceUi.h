#pragma once
#include <functional>
#include <string>

#include "engine/Scene.h"
#include "engine/Ui.h"

// Small builders for the screens the local services draw in the scene (house ads, the test
// suite, the leaderboard). Positions are centres in reference units, y up.
namespace services::ui {

inline const engine::Color kPanel = engine::Color::Rgb255(22, 28, 38, 250);
inline const engine::Color kText = engine::Color::Rgb255(236, 240, 245);
inline const engine::Color kDimText = engine::Color::Rgb255(160, 170, 185);
inline const engine::Color kAccent = engine::Color::Rgb255(255, 196, 64);
inline const engine::Color kButton = engine::Color::Rgb255(56, 92, 140);

engine::SceneObject* Box(engine::Scene& scene, const std::string& name, engine::SceneObject* parent, engine::Vec2 centre,
                         engine::Vec2 size);
engine::Image* Picture(engine::SceneObject* object, const std::string& sprite, engine::Color color = {},
                       bool raycastTarget = true);
engine::Text* Label(engine::Scene& scene, const std::string& name, engine::SceneObject* parent, engine::Vec2 centre,
                    engine::Vec2 size, const std::string& text, float fontSize,
                    engine::TextAlign align = engine::TextAlign::Center, bool bold = false, engine::Color color = kText);
// A button with a picture and a caption (empty for none); `binding` names it in dumps.
engine::Button* TextButton(engine::Scene& scene, const std::string& name, engine::SceneObject* parent, engine::Vec2 centre,
                           engine::Vec2 size, const std::string& caption, std::function<void()> onClick,
                           const std::string& binding, const std::string& sprite = "ui/button");
// The round close button in a panel's corner.
engine::Button* CloseButton(engine::Scene& scene, engine::SceneObject* parent, engine::Vec2 centre,
                            std::function<void()> onClick, const std::string& binding);

}  // namespace services::ui
