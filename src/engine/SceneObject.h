#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Scene;

// A node of the scene tree. Its parent owns it; the scene owns the root. Position is the centre
// of the object's rectangle in its parent's space, in reference units, y up.
class SceneObject {
public:
    SceneObject(Scene* scene, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Scene* scene() const { return scene_; }
    const std::shared_ptr<Liveness>& Life() const { return life_; }
    bool IsDestroyed() const { return !life_->alive; }
    Ref<SceneObject> ref() { return RefTo(this); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    SceneObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    // nullptr when i is out of range.
    SceneObject* GetChild(int i) const;
    SceneObject* FindChild(const std::string& name) const;
    int GetSiblingIndex() const;
    void SetAsFirstSibling();
    void SetAsLastSibling();
    void SetSiblingIndex(int index);
    // Re-parents this object; the local transform is kept unless worldPositionStays.
    void SetParent(SceneObject* newParent, bool worldPositionStays = false);
    bool IsDescendantOf(const SceneObject* ancestor) const;
    // Names from the root down, joined with '/'.
    std::string Path() const;

    Vec3 WorldPosition() const;
    Vec3 WorldScale() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (c->life_->alive)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Whether a picture, text or scroll view was ever added (Component::drawn()): the frame's
    // walks read the components of only these objects (a card's own object holds three others).
    bool holdsDrawn() const { return holdsDrawn_; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }

    // Transform and rectangle, public like the fields of a scene file.
    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};
    Vec3 localEulerAngles;  // degrees; z turns the object on screen
    Vec2 size{0, 0};        // width and height of the object's rectangle

private:
    friend class Scene;
    void Attach(std::unique_ptr<Component> c);
    void UpdateActiveInHierarchy(bool parentActive);
    std::unique_ptr<SceneObject> Detach();

    Scene* scene_;
    std::string name_;
    std::shared_ptr<Liveness> life_ = std::make_shared<Liveness>();
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool holdsDrawn_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
