/*
 * Answers from the engine's present state whether play wants the mouse held: controls shown, time
 * running, window focused and no panel or ad in the way.
 */
#include "engine/input/CursorCapture.h"

#include "engine/input/HudButtons.h"
#include "engine/loop/Engine.h"

namespace CursorCapture {
bool ControlsShown(const Engine& engine) {
    for (const GameObject* object : engine.objects())
        if (object->activeInHierarchy() && object->name() == "MoveStick") return true;
    return false;
}

bool Wanted(const Engine& engine, bool focused, bool adCovering) {
    return focused && !adCovering && engine.timeScale() > 0 && ControlsShown(engine) && !HudButtons::PanelOpen(engine);
}
}  // namespace CursorCapture
