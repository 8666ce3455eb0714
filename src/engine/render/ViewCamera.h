#pragma once
// Which object the 3D view is seen from. The rule, in order:
//   1. a cinematic: the first active child of a root object named "Cinematics" (its rig is the camera);
//   2. the player's camera: the camera object of the first active FirstPersonController (its first
//      child when it names none);
//   3. the first active object whose name ends in "Cam" or "Camera".
// None of these (the loading scene, the menu): no 3D view, only the UI over a dark background.
class Engine;
class GameObject;

GameObject* FindViewCamera(const Engine& engine);
