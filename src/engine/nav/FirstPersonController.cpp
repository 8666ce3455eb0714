// The player body's walking, looking and falling, and its walk along a navigation path.
#include "platform/FirstPersonController.h"

#include <algorithm>

#include "engine/nav/NavigationSystem.h"
#include "platform/CharacterController.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Time.h"
#ifdef ESCAPE_HAS_TOUCH_CONTROLS
#include "platform/TouchControls.h"
#endif

namespace {
// Within this horizontal distance a path corner counts as reached.
constexpr float kCornerReached = 0.05f;
// Seconds a walk along a path may make no headway before it ends.
constexpr float kGiveUpAfter = 0.5f;

// Drops the height so that distances and directions are measured on the ground plane.
Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
}  // namespace

const ComponentType& FirstPersonController::StaticType() {
    static const ComponentType type = ComponentType::Of<FirstPersonController>("FirstPersonController")
                                          .Field<&FirstPersonController::walkSpeed>("walkSpeed")
                                          .Field<&FirstPersonController::lookSensitivity>("lookSensitivity")
                                          .Field<&FirstPersonController::maxPitch>("maxPitch")
                                          .Field<&FirstPersonController::cameraObject>("cameraObject");
    return type;
}

void FirstPersonController::Awake() { body_ = gameObject().GetComponent<CharacterController>(); }

// Any earlier walk is dropped first, even if no new path is found. Without a mesh the destination
// becomes the only corner, giving a straight walk. A path that stops short still returns true,
// since `reaches` is not consulted.
bool FirstPersonController::MoveTo(Vector3 destination) {
    cornerCount_ = 0;
    nextCorner_ = 0;
    heldUpFrames_ = 0;
    NavigationSystem* navigation = NavigationSystem::Active();
    if (navigation == nullptr || !navigation->hasMesh()) {
        corners_[0] = destination;
        cornerCount_ = 1;
        return true;
    }
    bool reaches = false;
    const int count = navigation->FindPath(transform().position(), destination, corners_.data(), kMaxCorners, reaches);
    cornerCount_ = std::max(0, count);
    return count > 0;
}

void FirstPersonController::Update() {
    const float dt = Time::deltaTime();
    Vector2 move = input.move;
    Vector2 look = input.look;
    // Cleared before the zero-time return below, so input given while time stands still is
    // discarded rather than applied later.
    input = {};
#ifdef ESCAPE_HAS_TOUCH_CONTROLS
    move = move + TouchControls::movement();
    look = look + TouchControls::lookDelta();
#endif
    if (dt <= 0) return;
    // Turning comes before moving, so this frame's forward and right already include the new
    // heading.
    Look(look);
    if (body_ == nullptr) return;
    Vector3 motion;
    if (move.Magnitude() > 0.01f) {
        // Manual movement cancels a walk along a path.
        StopWalking();
        const Vector3 forward = Flat(transform().forward()).Normalized();
        const Vector3 right = Flat(transform().right()).Normalized();
        Vector3 wish = right * move.x + forward * move.y;
        // Limits diagonal input: (1, 1) has length 1.41 and is scaled to 1, while a half-pressed
        // stick keeps its lower speed.
        if (wish.Magnitude() > 1) wish = wish.Normalized();
        motion = wish * (walkSpeed * dt);
    } else if (isWalking()) {
        motion = WalkStep(dt);
    }
    if (motion.SqrMagnitude() > 0) {
        const Vector3 before = transform().position();
        body_->Move(motion);
        const float moved = Flat(transform().position() - before).Magnitude();
        // A frame counts as held up when the body covers less than a tenth of the intended
        // distance, and one good frame resets the count. At 0.02 seconds a frame, about 25 such
        // frames in a row end the walk.
        heldUpFrames_ = isWalking() && moved < 0.1f * Flat(motion).Magnitude() ? heldUpFrames_ + 1 : 0;
        if (heldUpFrames_ * dt >= kGiveUpAfter) StopWalking();
    }
    // fallSpeed_ is positive downwards. With gravity at -9.81 and a frame of 0.02 seconds it grows
    // by 0.1962, and landing sets it back to 0.
    fallSpeed_ -= Physics::gravity().y * dt;
    if (body_->Move({0, -fallSpeed_ * dt, 0}) & CollisionBelow) fallSpeed_ = 0;
}

// Heads for the next corner, turning the body to face it.
Vector3 FirstPersonController::WalkStep(float dt) {
    Vector3 delta = Flat(corners_[static_cast<std::size_t>(nextCorner_)] - transform().position());
    const float distance = delta.Magnitude();
    if (distance > 1e-4f) transform().SetRotation(Quaternion::LookRotation(delta / distance));
    const float step = walkSpeed * dt;
    // With a speed of 3 and a frame of 0.02 seconds the step is 0.06, so a corner within 0.11 is
    // taken in one move, using the full remaining delta. Otherwise the body advances by exactly
    // one step.
    if (distance <= step + kCornerReached) {
        if (++nextCorner_ >= cornerCount_) StopWalking();
        return delta;
    }
    return delta / distance * step;
}

void FirstPersonController::Look(Vector2 look) {
    // Multiplying from the left turns the body about the world's up axis.
    if (look.x != 0) transform().SetRotation(Quaternion::AngleAxis(look.x * lookSensitivity, Vector3::up()) * transform().rotation());
    if (look.y == 0) return;
    pitch_ = std::clamp(pitch_ - look.y * lookSensitivity, -maxPitch, maxPitch);
    GameObject* camera = cameraObject.Get();
    // Without an assigned camera object the first child is tilted instead. The pitch is remembered
    // even if neither exists.
    if (camera == nullptr && !gameObject().children().empty()) camera = gameObject().children().front();
    if (camera != nullptr) camera->transform().SetLocalRotation(Quaternion::Euler(pitch_, 0, 0));
}
