#pragma once
#include <memory>

namespace engine {

// Shared by an object (or component) and every handle to it; cleared when it is destroyed,
// so a handle reads as empty from then on even before the memory is freed.
struct Liveness {
    bool alive = true;
};

// A weak handle to a scene object or component that may be destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target, std::shared_ptr<Liveness> life) : target_(target), life_(std::move(life)) {
        if (!target_) life_.reset();
    }
    template <class U>
    Ref(const Ref<U>& other) : target_(other.target_), life_(other.life_) {}

    T* get() const { return (life_ && life_->alive) ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        target_ = nullptr;
        life_.reset();
    }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

private:
    template <class U>
    friend class Ref;
    T* target_ = nullptr;
    std::shared_ptr<Liveness> life_;
};

// Builds a handle from anything that offers Life() (objects and components do).
template <class T>
Ref<T> RefTo(T* target) {
    if (!target) return {};
    return Ref<T>(target, target->Life());
}

}  // namespace engine
