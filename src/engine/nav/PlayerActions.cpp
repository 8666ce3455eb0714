/*
 * Gives the headless driver one action and one wait. move_to looks up the player body and the
 * destination, then asks the body to walk there and doesn't wait for it; wait_arrived asks again
 * and again whether the body is still walking. Both go through FindPlayer, so the same arguments
 * pick the body in the same way.
 */
#include "engine/nav/PlayerActions.h"

#include "engine/driver/DriverScript.h"
#include "engine/loop/Engine.h"
#include "platform/FirstPersonController.h"
#include "platform/TextFormat.h"

namespace {
FirstPersonController* FindPlayer(const DriverAction& action, Engine& engine) {
    const std::string path = action.arguments.value("player", std::string());
    // A given path decides alone: if it names no object, or one without the component, there is no
    // fallback to the first active body.
    if (!path.empty()) {
        GameObject* object = engine.Find(path);
        return object != nullptr ? object->GetComponent<FirstPersonController>() : nullptr;
    }
    for (GameObject* object : engine.objects())
        if (object->activeInHierarchy())
            if (auto* body = object->GetComponent<FirstPersonController>()) return body;
    return nullptr;
}

bool ReadDestination(HeadlessDriver& driver, const DriverAction& action, Engine& engine, Vector3& out) {
    // A target wins over a position when both are given.
    if (action.arguments.contains("target")) {
        GameObject* target = driver.Target(action, engine);
        if (target != nullptr) out = target->transform().position();
        return target != nullptr;
    }
    // A missing position becomes a json null, which fails the array test and ends in the same
    // message.
    const auto& position = action.arguments.value("position", nlohmann::json());
    const bool ok = position.is_array() && position.size() == 3 && position[0].is_number() &&
                    position[1].is_number() && position[2].is_number();
    if (!ok) {
        driver.Problem(action, "needs \"position\" [x, y, z] or \"target\"");
        return false;
    }
    out = {position[0].get<float>(), position[1].get<float>(), position[2].get<float>()};
    return true;
}

void MoveTo(HeadlessDriver& driver, const DriverAction& action, Engine& engine) {
    FirstPersonController* player = FindPlayer(action, engine);
    if (player == nullptr) return driver.Problem(action, "no active player body (FirstPersonController)");
    Vector3 destination;
    if (!ReadDestination(driver, action, engine, destination)) return;
    if (!player->MoveTo(destination))
        driver.Problem(action, "no path to (" + TextFormat::Float(destination.x) + ", " + TextFormat::Float(destination.y) +
                                   ", " + TextFormat::Float(destination.z) + ")");
}
}  // namespace

void RegisterPlayerActions(HeadlessDriver& driver) {
    driver.Register("move_to", [&driver](const DriverAction& a, Engine& e) { MoveTo(driver, a, e); });
    driver.RegisterWait("wait_arrived", [](const DriverAction& a, Engine& e) {
        const FirstPersonController* player = FindPlayer(a, e);
        // Without a player this stays false and the wait goes on; it is true at once when no walk
        // is under way.
        return player != nullptr && !player->isWalking();
    });
}
