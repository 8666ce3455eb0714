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

bool FirstPersonController::MoveTo(Vector3 destination) {
    destination_ = destination;
    replans_ = 0;
    return Plan();
}

// Plans from where the body stands. A path that stops short because the target is cut off is no
// path at all; one that stops short only because it has more corners than fit is walked in parts.
bool FirstPersonController::Plan() {
    cornerCount_ = 0;
    nextCorner_ = 0;
    heldUpFrames_ = 0;
    replanDue_ = false;
    truncated_ = false;
    NavigationSystem* navigation = NavigationSystem::Active();
    if (navigation == nullptr || !navigation->hasMesh()) {
        corners_[0] = destination_;
        cornerCount_ = 1;
        return true;
    }
    bool reaches = false;
    const int count = navigation->FindPath(transform().position(), destination_, corners_.data(), kMaxCorners, reaches);
    if (count <= 0) return false;
    truncated_ = !reaches && count >= kMaxCorners;
    if (!reaches && !truncated_) return false;
    cornerCount_ = count;
    return true;
}

void FirstPersonController::Update() {
    const float dt = Time::deltaTime();
    Vector2 move = input.move;
    Vector2 look = input.look;
    input = {};
#ifdef ESCAPE_HAS_TOUCH_CONTROLS
    move = move + TouchControls::movement();
    look = look + TouchControls::lookDelta();
#endif
    if (dt <= 0) return;
    Look(look);
    if (body_ == nullptr) return;
    Vector3 motion;
    if (move.Magnitude() > 0.01f) {
        StopWalking();
        const Vector3 forward = Flat(transform().forward()).Normalized();
        const Vector3 right = Flat(transform().right()).Normalized();
        Vector3 wish = right * move.x + forward * move.y;
        if (wish.Magnitude() > 1) wish = wish.Normalized();
        motion = wish * (walkSpeed * dt);
    } else if (isWalking()) {
        motion = WalkStep(dt);
    }
    if (motion.SqrMagnitude() > 0) {
        const Vector3 before = transform().position();
        body_->Move(motion);
        const float moved = Flat(transform().position() - before).Magnitude();
        heldUpFrames_ = isWalking() && moved < 0.1f * Flat(motion).Magnitude() ? heldUpFrames_ + 1 : 0;
        if (heldUpFrames_ * dt >= kGiveUpAfter) StopWalking();
    }
    // The end of one part of a long path: the next part is planned from where the body now stands.
    if (replanDue_ && replans_++ < kMaxReplans && !Plan()) StopWalking();
    fallSpeed_ -= Physics::gravity().y * dt;
    if (body_->Move({0, -fallSpeed_ * dt, 0}) & CollisionBelow) fallSpeed_ = 0;
}

// Walks `walkSpeed * dt` along the corners, through as many as that reaches, turning the body to
// face the way it goes. The step never exceeds the walk speed, corners included.
Vector3 FirstPersonController::WalkStep(float dt) {
    float budget = walkSpeed * dt;
    const Vector3 start = transform().position();
    Vector3 motion{};
    while (budget > 0 && isWalking()) {
        const Vector3 delta = Flat(corners_[static_cast<std::size_t>(nextCorner_)] - (start + motion));
        const float distance = delta.Magnitude();
        if (distance > 1e-4f) transform().SetRotation(Quaternion::LookRotation(delta / distance));
        if (distance > budget) return motion + delta / distance * budget;
        motion = motion + delta;
        budget -= distance;
        if (++nextCorner_ < cornerCount_) continue;
        cornerCount_ = 0;
        replanDue_ = truncated_;
    }
    return motion;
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
