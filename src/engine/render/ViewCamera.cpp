/*
 * Picks the viewing object in up to three passes over the engine's object list. A later pass runs
 * only when the earlier ones found nothing, so a rule of lower rank cannot win by coming sooner in
 * the list.
 */
#include "engine/render/ViewCamera.h"

#include <string_view>

#include "engine/loop/Engine.h"
#include "platform/FirstPersonController.h"

namespace {
bool EndsWith(std::string_view text, std::string_view end) {
    // The size test comes first because the unsigned subtraction would wrap for a shorter text,
    // such as "Cam" (3) against "Camera" (6).
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

GameObject* PlayerCamera(const FirstPersonController& controller) {
    if (GameObject* named = controller.cameraObject.Get()) return named;
    const auto& children = controller.gameObject().children();
    return children.empty() ? nullptr : children.front();
}
}  // namespace

GameObject* FindViewCamera(const Engine& engine) {
    const auto& objects = engine.objects();
    for (GameObject* object : objects) {
        GameObject* parent = object->parent();
        if (object->activeInHierarchy() && parent && !parent->parent() && parent->name() == "Cinematics") return object;
    }
    for (GameObject* object : objects) {
        if (!object->activeInHierarchy()) continue;
        const auto* controller = object->GetComponent<FirstPersonController>();
        // A controller with neither a named camera nor a child does not end the pass; the next one
        // is tried.
        if (controller && controller->enabled())
            if (GameObject* camera = PlayerCamera(*controller)) return camera;
    }
    for (GameObject* object : objects)
        if (object->activeInHierarchy() && (EndsWith(object->name(), "Cam") || EndsWith(object->name(), "Camera")))
            return object;
    return nullptr;
}
