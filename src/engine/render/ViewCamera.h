#pragma once
// Which object the 3D view is seen from, and with which lens. The rule, in order:
//   1. of the enabled Camera components on active objects, the one with the highest depth (the
//      first in scene order on a tie); a running cinematic rig (an active child of the root object
//      "Cinematics") without a Camera of its own counts as a camera of depth 1;
//   2. without any such camera, the older rule for content that places none: the camera object of
//      the first active FirstPersonController (its first child when it names none), then the first
//      active object whose name ends in "Cam" or "Camera".
// None of these (the loading scene, the menu): no 3D view, only the UI over a dark background.
#include <span>

class Camera;
class Engine;
class GameObject;

struct ViewChoice {
    GameObject* object = nullptr;
    const Camera* camera = nullptr;  // null: the object has no Camera, the default lens applies
};

// The highest-depth enabled camera among `cameras` whose object is active (null when none is).
const Camera* HighestCamera(std::span<const Camera* const> cameras);

// The view from this frame's cameras; `cinematics` is the root "Cinematics" object (or null), found
// once when the scene loads. Objects are only named in the fallback for content without cameras.
ViewChoice ChooseView(const Engine& engine, std::span<const Camera* const> cameras, const GameObject* cinematics);

// The same choice, gathering the cameras itself (tools and tests; the renderer gathers once a frame).
GameObject* FindViewCamera(const Engine& engine);
