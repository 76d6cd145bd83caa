/*
 * Keeps a table of callable operations under a "component.operation" key and wires buttons and
 * toggles to them by name. Whatever argument an operation takes, it is stored as a call on an int,
 * so binding needs no case for each kind; the recorded kind only shapes the binding text.
 */
#include "engine/Operations.h"

#include "engine/Ui.h"

namespace engine {

namespace {
std::string KeyOf(const std::string& c, const std::string& o) { return c + "." + o; }
}  // namespace

void Operations::Add(const std::string& component, const std::string& operation, std::function<void()> fn) {
    // The wrapper drops the int. Adding the same key again replaces the entry.
    entries_[KeyOf(component, operation)] = {component, operation, ArgKind::None, [fn = std::move(fn)](int) { fn(); }};
}

void Operations::AddInt(const std::string& component, const std::string& operation, std::function<void(int)> fn) {
    entries_[KeyOf(component, operation)] = {component, operation, ArgKind::Int, std::move(fn)};
}

void Operations::AddBool(const std::string& component, const std::string& operation, std::function<void(bool)> fn) {
    entries_[KeyOf(component, operation)] = {component, operation, ArgKind::Bool,
                                             [fn = std::move(fn)](int v) { fn(v != 0); }};
}

// Gives a pointer into the table, not a copy, or null for an unknown key.
const Operations::Entry* Operations::Find(const std::string& component, const std::string& operation) const {
    auto it = entries_.find(KeyOf(component, operation));
    return it == entries_.end() ? nullptr : &it->second;
}

std::vector<const Operations::Entry*> Operations::All() const {
    std::vector<const Entry*> out;
    for (const auto& [k, e] : entries_) out.push_back(&e);
    return out;
}

bool Operations::Bind(Button& button, const std::string& component, const std::string& operation, int arg) const {
    const Entry* e = Find(component, operation);
    // An unknown operation leaves the button as it was.
    if (!e) return false;
    // The button gets its own copy of the call, so replacing the entry later does not change
    // buttons already bound.
    auto call = e->call;
    button.onClick = [call, arg] { call(arg); };
    button.binding = KeyOf(component, operation);
    // An int operation "Menu.Open" bound with 3 reads "Menu.Open(3)".
    if (e->arg == ArgKind::Int) button.binding += "(" + std::to_string(arg) + ")";
    if (e->arg == ArgKind::Bool) button.binding += arg ? "(true)" : "(false)";
    return true;
}

bool Operations::BindToggle(Toggle& toggle, const std::string& component, const std::string& operation) const {
    const Entry* e = Find(component, operation);
    if (!e) return false;
    auto call = e->call;
    // The toggle's state at the time of the change is passed as 1 or 0, so no argument is fixed
    // when binding.
    toggle.onValueChanged = [call](bool on) { call(on ? 1 : 0); };
    toggle.binding = KeyOf(component, operation);
    return true;
}

}  // namespace engine
