/*
 * Walks the engine's objects in order and returns the first enabled button on an active object
 * with a bound method named exactly "Pause", or null when none matches.
 */
#include "engine/input/PauseButton.h"

#include <cstring>

#include "engine/loop/Engine.h"
#include "platform/Button.h"

Button* FindPauseButton(const Engine& engine) {
    for (GameObject* object : engine.objects()) {
        if (!object->activeInHierarchy()) continue;
        Button* button = object->GetComponent<Button>();
        if (!button || !button->enabled()) continue;
        for (const EditableEvent::Binding& binding : button->onClick.bindings())
            if (binding.method && std::strcmp(binding.method->name, "Pause") == 0) return button;
    }
    return nullptr;
}
