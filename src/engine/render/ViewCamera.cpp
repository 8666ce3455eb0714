/*
 * Picks the object the view is drawn from by weighing Camera components, a running cinematic rig
 * and, failing those, a search by controller and name. ChooseView holds the order of these rules
 * and works on cameras gathered beforehand; FindViewCamera gathers them from the engine and then
 * asks it. Nothing is stored between calls.
 */
#include "engine/render/ViewCamera.h"

#include <string_view>
#include <vector>

#include "engine/loop/Engine.h"
#include "platform/Camera.h"
#include "platform/FirstPersonController.h"

namespace {
bool EndsWith(std::string_view text, std::string_view end) {
    // The length test comes first because the unsigned subtraction would wrap for a shorter text.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

GameObject* PlayerCamera(const FirstPersonController& controller) {
    if (GameObject* named = controller.cameraObject.Get()) return named;
    const auto& children = controller.gameObject().children();
    return children.empty() ? nullptr : children.front();
}

GameObject* RunningCinematic(const GameObject* cinematics) {
    if (!cinematics || !cinematics->activeInHierarchy()) return nullptr;
    for (GameObject* rig : cinematics->children())
        if (rig->activeInHierarchy()) return rig;
    return nullptr;
}

// Content from before cameras were components: the player's camera, or an object named like one.
GameObject* OlderRule(const Engine& engine) {
    const auto& objects = engine.objects();
    for (GameObject* object : objects) {
        if (!object->activeInHierarchy()) continue;
        const auto* controller = object->GetComponent<FirstPersonController>();
        // A controller with neither a named camera nor a child is passed over, and the search goes
        // on to the next.
        if (controller && controller->enabled())
            if (GameObject* camera = PlayerCamera(*controller)) return camera;
    }
    for (GameObject* object : objects)
        if (object->activeInHierarchy() && (EndsWith(object->name(), "Cam") || EndsWith(object->name(), "Camera")))
            return object;
    return nullptr;
}

const GameObject* FindCinematics(const Engine& engine) {
    for (GameObject* object : engine.objects())
        if (!object->parent() && object->name() == "Cinematics") return object;
    return nullptr;
}
}  // namespace

const Camera* HighestCamera(std::span<const Camera* const> cameras) {
    const Camera* best = nullptr;
    for (const Camera* camera : cameras)
        if (camera->isActiveAndEnabled() && (!best || camera->depth > best->depth)) best = camera;
    return best;
}

ViewChoice ChooseView(const Engine& engine, std::span<const Camera* const> cameras, const GameObject* cinematics) {
    const Camera* best = HighestCamera(cameras);
    if (GameObject* rig = RunningCinematic(cinematics)) {
        const Camera* own = rig->GetComponentInChildren<Camera>();
        // A rig with its own Camera gets no special treatment and competes by depth in `cameras`.
        // Without one it beats a best depth of 0 but loses to a depth of 1.
        if (!own && (!best || best->depth < 1)) return {rig, nullptr};
    }
    if (best) return {&best->gameObject(), best};
    return {OlderRule(engine), nullptr};
}

GameObject* FindViewCamera(const Engine& engine) {
    std::vector<const Camera*> cameras;
    for (GameObject* object : engine.objects())
        if (const Camera* camera = object->GetComponent<Camera>()) cameras.push_back(camera);
    return ChooseView(engine, cameras, FindCinematics(engine)).object;
}
