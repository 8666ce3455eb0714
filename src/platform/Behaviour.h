#pragma once
// Base of every game script: lifecycle hooks, routines and delayed calls by method name.
#include <cstdint>
#include <string_view>

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"

class Collider;
struct Collision;

class Behaviour : public Component {
public:
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    // For a script whose Update follows references through the scene: asks the processor for what
    // they lead to (__builtin_prefetch), and changes nothing. For classes that override it, the frame
    // loop calls it while the script of the same kind before this one runs its Update.
    virtual void FetchAhead() const {}
    // Delivered even while the behaviour is disabled.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(Collision& /*collision*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // Runs the routine at once up to its first wait; on an inactive object it logs an error and runs nothing.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    // Delayed calls of a declared argument-less method, by its name, on game time.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float firstDelay, float rate);
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;
    void CancelInvoke(std::string_view method);
    void CancelInvoke();

    // Destruction is carried out at the end of the frame.
    static void Destroy(const SceneObject& object);
    static void Destroy(GameObject& object);
    static void Destroy(Component& component);
    // Marks the object's root (with its hierarchy) to survive scene loads.
    static void DontDestroyOnLoad(GameObject& object);

    bool isUpdatable() const { return updatable_; }

private:
    friend class InvokeQueue;
    friend class Engine;
    int firstInvoke_ = -1;  // head of this behaviour's pending delayed calls
    // Behaviours update in the order they were attached (0: the class has no Update); the top bit
    // says whether the engine's update list holds it (it may no longer be updatable), the next one
    // whether its class fetches ahead.
    std::uint32_t updateOrder_ = 0;
};
