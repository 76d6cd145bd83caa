#pragma once
#include <string>
#include <vector>

#include "engine/UiBuilder.h"

namespace quillory {

// One child of a static panel's window, built in table order.
struct PanelItem {
    enum class Kind { Label, Picture, Button, PrimaryButton, Close };
    Kind kind = Kind::Label;
    std::string name;
    engine::Rect rect;       // ignored for Close, which sits in the window's top-right corner
    std::string content;     // a label's text, a button's caption, a picture's sprite
    engine::TextStyle text;  // labels
    engine::Color color;     // pictures
    std::string binding;     // buttons
    std::string effect;      // buttons: what a tap does, for docs/screens.md
    std::string parent;      // the item above it lies on; empty for the window
    bool hidden = false;     // shown by the panel's own script when it applies
    float captionShift = 0;  // a button's caption moved right, to make room for an icon
};

// A popup whose content never changes: its window and the children of the window.
struct PanelTable {
    std::string object;  // the popup's object name
    std::string title;   // empty when an item is the title
    engine::Vec2 window;
    std::vector<PanelItem> items;
};

// The static panels: the exit popup, the new-course question, course selection, end-of-course
// panel, quit popup, restart popup, help panel and finish screen.
const std::vector<PanelTable>& StaticPanels();
// The static panel built as `object`; an empty table for any other name.
const PanelTable& StaticPanel(const std::string& object);

// Builds the popup of `table` (hidden) under `layer` and returns its root; the window is its child
// "Window", and every item is found there by name.
engine::SceneObject* BuildPanel(engine::UiBuilder& b, engine::SceneObject* layer, const PanelTable& table);

// What a tap on `button` of the panel built as `panel` does, as docs/screens.md says: from the
// panel's table for a static panel, from a list kept with the tables for the panels built in code.
// Empty when nothing says.
std::string ButtonEffect(const std::string& panel, const std::string& button);

// What the panel object `object` is, as docs/screens.md's table of layers says; empty when
// nothing says.
std::string PanelDescription(const std::string& object);

// The texts are written for a touch screen ("tap"); with a mouse each "tap" reads "click".
std::string PointerWords(const std::string& text, bool touchScreen);

}  // namespace quillory
