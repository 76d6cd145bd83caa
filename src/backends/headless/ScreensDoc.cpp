/*
 * Rewrites the generated tables inside a Markdown text from a live scene and copies the other
 * lines through. A single pass over the lines remembers whether it is inside a block and which
 * line closes it. An opening marker brings in the new table, and the old rows are skipped up to
 * the closing marker. The table builders share one fault list, so a missing panel or description
 * is reported without stopping the pass.
 */
#include "backends/headless/ScreensDoc.h"

#include <functional>
#include <sstream>

#include "engine/Ui.h"
#include "platform/wiring/PanelTables.h"

namespace headless {

namespace {

const char* const kBegin = "<!-- buttons of ";
const char* const kEnd = "<!-- end of buttons -->";
const char* const kLayersBegin = "<!-- panels by layer -->";
const char* const kLayersEnd = "<!-- end of panels -->";

// The components a panel object carries beyond its picture and text.
std::string Components(const engine::SceneObject* o) {
    std::string out;
    for (const auto& c : o->components()) {
        const std::string type = c->TypeName();
        // Button and Toggle are passed over as well, so a panel with no other kinds of component
        // gives "none".
        if (type == "Image" || type == "Text" || type == "Button" || type == "Toggle") continue;
        out += (out.empty() ? "`" : ", `") + type + "`";
    }
    return out.empty() ? "none" : out;
}

// Looks exactly two levels below the canvas: its children are the layers and their children the
// panels. Without a canvas the header comes back alone, with a fault.
std::string LayersTable(engine::Scene& scene, std::vector<std::string>& faults) {
    std::string rows =
        "| Layer (bottom to top) | Panel | Object | Shown at start | Components on it |\n|---|---|---|---|---|\n";
    engine::SceneObject* canvas = scene.root()->FindChild("Canvas");
    if (!canvas) {
        faults.push_back("no Canvas in the scene");
        return rows;
    }
    for (int l = 0; l < canvas->childCount(); ++l) {
        engine::SceneObject* layer = canvas->GetChild(l);
        for (int p = 0; p < layer->childCount(); ++p) {
            engine::SceneObject* panel = layer->GetChild(p);
            const std::string what = quillory::PanelDescription(panel->name());
            // The row is still written, with an empty cell, so the fault does not hide the panel.
            if (what.empty()) faults.push_back(panel->Path() + ": nothing says what this panel is");
            rows += "| " + layer->name() + " | " + what + " | `" + panel->name() + "` | " +
                    (panel->activeSelf() ? "yes" : "no") + " | " + Components(panel) + " |\n";
        }
    }
    return rows;
}

// Depth first: a child is tested before its own descendants, and those before the next sibling, so
// the first match in tree order wins when a name repeats. The root itself is not tested.
engine::SceneObject* FindByName(engine::SceneObject* root, const std::string& name) {
    for (int i = 0; i < root->childCount(); ++i) {
        engine::SceneObject* c = root->GetChild(i);
        if (c->name() == name) return c;
        if (engine::SceneObject* d = FindByName(c, name)) return d;
    }
    return nullptr;
}

std::string Table(engine::SceneObject* panel, std::vector<std::string>& faults) {
    std::string rows = "| Button | Operation | Index | Effect |\n|---|---|---|---|\n";
    // A std::function rather than auto, because the lambda calls itself by name.
    std::function<void(engine::SceneObject*)> walk = [&](engine::SceneObject* o) {
        if (const auto* button = o->GetComponent<engine::Button>()) {
            const std::string& binding = button->binding;
            // "Press(3)" has its parenthesis at 5 and a size of 8, so 8 - 5 - 2 = 1 character is
            // taken and the index is "3". Without a parenthesis the whole binding is the
            // operation.
            const size_t paren = binding.find('(');
            const std::string operation = binding.substr(0, paren);
            const std::string index =
                paren == std::string::npos ? "" : binding.substr(paren + 1, binding.size() - paren - 2);
            std::string name = "`" + o->name() + "`";
            if (const engine::SceneObject* label = o->FindChild("Label"))
                if (const auto* t = label->GetComponent<engine::Text>(); t && !t->text.empty())
                    name += " \"" + t->text + "\"";
            const std::string effect = quillory::ButtonEffect(panel->name(), o->name());
            if (effect.empty()) faults.push_back(o->Path() + ": nothing says what a tap does");
            rows += "| " + name + " | `" + operation + "` | " + index + " | " + effect + " |\n";
        }
        // Goes on below a button too, so a button nested in another gets its own row.
        for (int i = 0; i < o->childCount(); ++i) walk(o->GetChild(i));
    };
    walk(panel);
    return rows;
}

}  // namespace

ScreensDoc UpdateScreensDoc(const std::string& doc, engine::Scene& scene) {
    ScreensDoc out;
    std::istringstream in(doc);
    std::string line;
    bool inBlock = false;
    const char* end = kEnd;
    while (std::getline(in, line)) {
        if (inBlock) {
            // Old rows are dropped here. The closing line does not match this test and falls
            // through to the copy at the end of the loop.
            if (line != end) continue;
            inBlock = false;
        } else if (line == kLayersBegin) {
            out.text += line + "\n" + LayersTable(scene, out.faults);
            inBlock = true;
            end = kLayersEnd;
            continue;
        } else if (line.rfind(kBegin, 0) == 0 && line.size() > 4 && line.compare(line.size() - 4, 4, " -->") == 0) {
            // The 4 is the length of " -->": "<!-- buttons of Home -->" leaves "Home".
            const std::string object =
                line.substr(std::string(kBegin).size(), line.size() - std::string(kBegin).size() - 4);
            out.text += line + "\n";
            if (engine::SceneObject* panel = FindByName(scene.root(), object))
                out.text += Table(panel, out.faults);
            else
                out.faults.push_back("no panel " + object + " in the scene");
            inBlock = true;
            end = kEnd;
            continue;
        }
        // A last line without a line break gains one.
        out.text += line + "\n";
    }
    // The lines after the opening marker were skipped as old rows, so the returned text lacks
    // them.
    if (inBlock) out.faults.push_back(std::string("a table is not closed with ") + end);
    return out;
}

}  // namespace headless
