#include "backends/headless/ScreensDoc.h"

#include <functional>
#include <sstream>

#include "engine/Ui.h"
#include "platform/wiring/PanelTables.h"

namespace headless {

namespace {

const char* const kBegin = "<!-- buttons of ";
const char* const kEnd = "<!-- end of buttons -->";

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
    std::function<void(engine::SceneObject*)> walk = [&](engine::SceneObject* o) {
        if (const auto* button = o->GetComponent<engine::Button>()) {
            const std::string& binding = button->binding;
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
    while (std::getline(in, line)) {
        if (inBlock) {
            if (line != kEnd) continue;
            inBlock = false;
        } else if (line.rfind(kBegin, 0) == 0 && line.size() > 4 && line.compare(line.size() - 4, 4, " -->") == 0) {
            const std::string object = line.substr(std::string(kBegin).size(),
                                                   line.size() - std::string(kBegin).size() - 4);
            out.text += line + "\n";
            if (engine::SceneObject* panel = FindByName(scene.root(), object))
                out.text += Table(panel, out.faults);
            else
                out.faults.push_back("no panel " + object + " in the scene");
            inBlock = true;
            continue;
        }
        out.text += line + "\n";
    }
    if (inBlock) out.faults.push_back(std::string("a table is not closed with ") + kEnd);
    return out;
}

}  // namespace headless
