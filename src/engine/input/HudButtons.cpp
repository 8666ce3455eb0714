/*
 * Finds UI buttons by the method names bound to their onClick and returns them for the caller to
 * press, or null when no match is shown. Use, Close, Pause and Default are name lists handed to
 * Find, which scans the engine's objects afresh on each call, so nothing is remembered between
 * frames. ToggleFlashlight takes another way: it calls a script's method by name, with no button
 * involved.
 */
#include "engine/input/HudButtons.h"

#include <cstring>

#include "engine/loop/Engine.h"
#include "platform/Button.h"

namespace {
bool Shown(const GameObject& object, const Button*& button) {
    if (!object.activeInHierarchy()) return false;
    button = object.GetComponent<Button>();
    return button && button->enabled() && button->interactable;
}

bool Runs(const Button& button, const char* method) {
    // A binding can have no method, so the pointer is tested before its name is read.
    for (const EditableEvent::Binding& binding : button.onClick.bindings())
        if (binding.method && std::strcmp(binding.method->name, method) == 0) return true;
    return false;
}

bool RunsAny(const Button& button, std::initializer_list<const char*> methods) {
    for (const char* method : methods)
        if (Runs(button, method)) return true;
    return false;
}
}  // namespace

namespace HudButtons {
Button* Find(const Engine& engine, std::initializer_list<const char*> methods) {
    // Names form the outer loop, so an earlier name wins over an earlier object: with Restart and
    // Resume both shown, Default returns Resume wherever the two stand among the objects.
    for (const char* method : methods)
        for (GameObject* object : engine.objects()) {
            const Button* button = nullptr;
            if (Shown(*object, button) && Runs(*button, method)) return const_cast<Button*>(button);
        }
    return nullptr;
}

Button* Use(const Engine& engine) { return Find(engine, {"OnClickPickBtn", "OnClickNextTask", "adsCalling"}); }

Button* Close(const Engine& engine) {
    return Find(engine, {"Resume", "OnClickNo", "rateusno", "Moregameno", "privacyno", "OnClickBack", "OnClickBackBtn"});
}

Button* Pause(const Engine& engine) { return Find(engine, {"Pause"}); }

Button* Default(const Engine& engine) {
    return Find(engine, {"Resume", "onClickContinueBtn", "Restart", "Home", "RateUs_Yes", "OnClickmoreApps",
                         "PrivacyPolicy_Yes", "OnClickYes", "OnClickBack", "OnClickPlay", "onClickMode1Btn"});
}

// Asked every frame (by the cursor capture): no order among the methods matters, so one walk over
// the objects answers.
bool PanelOpen(const Engine& engine) {
    for (GameObject* object : engine.objects()) {
        const Button* button = nullptr;
        if (Shown(*object, button) && RunsAny(*button, {"Resume", "onClickContinueBtn", "Restart", "Home", "OnClickNo",
                                                        "rateusno", "Moregameno", "privacyno", "OnClickBack"}))
            return true;
    }
    return false;
}

bool ToggleFlashlight(Engine& engine) {
    GameObject* camera = engine.Find("Player/PlayerCam");
    if (!camera || !camera->activeInHierarchy()) return false;
    for (const auto& component : camera->components()) {
        // The script is matched by its type name, and the first match settles the result. Its
        // enabled flag is not consulted.
        if (std::strcmp(component->Type().name(), "Flashlight") != 0) continue;
        const MethodInfo* toggle = component->Type().FindMethod("Toggle");
        if (!toggle) return false;
        Component& target = *component;
        engine.Guarded(&target, "Toggle", [&] { toggle->invoke(target, {}); });
        return true;
    }
    return false;
}
}  // namespace HudButtons
