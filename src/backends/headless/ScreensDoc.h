#pragma once
#include <string>
#include <vector>

#include "engine/Scene.h"

namespace headless {

// docs/screens.md's button tables, generated from the scene as built so the two cannot drift.
// Each block between a line "<!-- buttons of OBJECT -->" and the next "<!-- end of buttons -->"
// is replaced by the table of the buttons under the panel object named OBJECT, in tree order:
// name and caption, operation, index, and what a tap does (from the wiring's panel data). The
// block between "<!-- panels by layer -->" and "<!-- end of panels -->" becomes the table of the
// canvas's layers, bottom to top, and the panels on each, with their components.
struct ScreensDoc {
    std::string text;
    std::vector<std::string> faults;  // a panel not in the scene, a button with nothing said of it
};
ScreensDoc UpdateScreensDoc(const std::string& doc, engine::Scene& scene);

}  // namespace headless
