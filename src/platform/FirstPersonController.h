#pragma once
// The player body: walks its CharacterController by the touch controls' movement stick, falls under
// gravity, turns by their look pad (yaw on the body, pitch on its camera child), and can walk itself to
// a point along a navigation path ("move the player to"). Needs a CharacterController on its object.
#include <array>

#include "platform/Behaviour.h"
#include "platform/Vector3.h"

class CharacterController;

// One frame of player input: move in [-1, 1] per axis (x strafes, y walks forward), look in degrees.
struct FirstPersonInput {
    Vector2 move{};
    Vector2 look{};
};

class FirstPersonController : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    float walkSpeed = 4.0f;
    // Degrees turned per unit of look input.
    float lookSensitivity = 1.0f;
    float maxPitch = 80.0f;
    // The child carrying the camera; its first child when not set.
    SceneObject cameraObject;

    // Input added to the touch controls' for one frame (scripts and tests set it); Update clears it.
    FirstPersonInput input;

    // Walks along a navigation path to `destination` (straight there when there is no mesh), never
    // faster than `walkSpeed`. False, with no walk, when no path leads all the way there. A path of
    // more corners than it holds is walked in parts, planned again at the end of each. Move input
    // cancels the walk; so does being held up (by a closed door, say) for half a second.
    bool MoveTo(Vector3 destination);
    void StopWalking() {
        cornerCount_ = 0;
        replanDue_ = false;
    }
    bool isWalking() const { return cornerCount_ > 0; }
    float pitch() const { return pitch_; }

    void Awake() override;
    void Update() override;

    static constexpr int kMaxCorners = 32;
    // A walk is planned again at most this many times (so at most this many parts of kMaxCorners).
    static constexpr int kMaxReplans = 16;

private:
    bool Plan();
    Vector3 WalkStep(float dt);
    void Look(Vector2 look);

    CharacterController* body_ = nullptr;
    float pitch_ = 0.0f;
    float fallSpeed_ = 0.0f;
    std::array<Vector3, kMaxCorners> corners_{};
    int cornerCount_ = 0;
    int nextCorner_ = 0;
    int heldUpFrames_ = 0;
    Vector3 destination_{};
    bool truncated_ = false;  // the corners stop short of a longer path
    bool replanDue_ = false;  // the last corner of a truncated path was reached this frame
    int replans_ = 0;
};
