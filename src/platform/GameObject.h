#pragma once
// An object placed in a scene: name, tag, layer, active state, a transform, children and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Transform.h"

class GameObject final : public SceneEntity {
public:
    explicit GameObject(std::string name) : name_(std::move(name)) {}
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation runs creation and enable of the components inside the call; deactivation disables them.
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    void SetParent(GameObject* parent, bool keepWorldPosition = true);
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* FindChild(std::string_view name) const;
    // Makes a new, active child object (it lives with this object's hierarchy).
    GameObject& AddChild(std::string name);
    // The first active object of the running scenes with this name (or root-based path "A/B"), or none.
    static GameObject* Find(std::string_view nameOrPath);
    // Path from the scene root, names joined by '/'.
    std::string Path() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_)
            if (auto* match = dynamic_cast<T*>(component.get())) return match;
        return nullptr;
    }
    // This object's and its active descendants' components, in hierarchy order.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& component : components_)
            if (auto* match = dynamic_cast<T*>(component.get())) out.push_back(match);
        for (GameObject* child : children_) child->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (GameObject* child : children_)
            if (T* match = child->GetComponentInChildren<T>(includeInactive)) return match;
        return nullptr;
    }
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }
    // Takes ownership of an already-made component (the content loader builds them by type name).
    Component& Attach(std::unique_ptr<Component> component);

    bool persistent() const { return persistent_; }
    bool destroyQueued() const { return destroyQueued_; }
    bool isDestroyed() const { return dead_; }

private:
    friend class Engine;
    friend class Component;
    // The parent link sits in the same 16 bytes as the transform's owner link, so a walk up the
    // parents reads one line per object; the flags every frame checks follow the transform.
    GameObject* parent_ = nullptr;
    Transform transform_{*this};
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool persistent_ = false;
    bool destroyQueued_ = false;
    bool dead_ = false;
    bool live_ = false;  // false while a scene is being built
    std::string name_;
    std::string tag_ = "Untagged";
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};
