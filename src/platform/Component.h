#pragma once
// Anything attached to a scene object: engine components (colliders, images, sources) and scripts.
#include "platform/Handle.h"
#include "platform/SceneEntity.h"

class ComponentType;
class GameObject;
class Transform;

class Component : public SceneEntity {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    // The type's declaration: its name, the fields content may set and the methods callable by name.
    virtual const ComponentType& Type() const = 0;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    bool CompareTag(const char* tag) const;

    // Engine lifecycle hooks; the engine calls them in its documented order.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Engine;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    bool pendingStart_ = false;
    bool destroyQueued_ = false;
    bool dead_ = false;

public:
    // True once the engine has carried out its destruction (the memory goes at the end of the frame).
    bool isDestroyed() const { return dead_; }

protected:
    // Set for behaviours: whether the frame loop should call Update this frame.
    bool updatable_ = false;
};
