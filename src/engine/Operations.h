#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class Button;
class Toggle;

enum class ArgKind { None, Int, Bool };

// The public operations that scene controls may call, by component and operation name. Buttons
// are bound through it, and the headless runner's `call` command looks operations up here.
class Operations {
public:
    struct Entry {
        std::string component;
        std::string operation;
        ArgKind arg = ArgKind::None;
        std::function<void(int)> call;  // the int carries the int or bool argument
    };

    void Add(const std::string& component, const std::string& operation, std::function<void()> fn);
    void AddInt(const std::string& component, const std::string& operation, std::function<void(int)> fn);
    void AddBool(const std::string& component, const std::string& operation, std::function<void(bool)> fn);
    // A component's member function; it does nothing once the component is destroyed.
    template <class T>
    void Add(const std::string& component, const std::string& operation, T* object, void (T::*fn)()) {
        Add(component, operation, [r = RefTo(object), fn] {
            if (T* t = r.get()) (t->*fn)();
        });
    }
    template <class T>
    void Add(const std::string& component, const std::string& operation, T* object, void (T::*fn)(int)) {
        AddInt(component, operation, [r = RefTo(object), fn](int i) {
            if (T* t = r.get()) (t->*fn)(i);
        });
    }
    template <class T>
    void Add(const std::string& component, const std::string& operation, T* object, void (T::*fn)(bool)) {
        AddBool(component, operation, [r = RefTo(object), fn](bool b) {
            if (T* t = r.get()) (t->*fn)(b);
        });
    }
    const Entry* Find(const std::string& component, const std::string& operation) const;
    std::vector<const Entry*> All() const;

    // Binds a button to an operation, with its argument when it takes one. Returns false (and
    // leaves the button unbound) when no such operation is registered.
    bool Bind(Button& button, const std::string& component, const std::string& operation, int arg = 0) const;
    bool BindToggle(Toggle& toggle, const std::string& component, const std::string& operation) const;

private:
    std::map<std::string, Entry> entries_;
};

}  // namespace engine
