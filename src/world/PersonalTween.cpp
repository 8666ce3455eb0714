/*
 * Turns an object between two Euler poses using two flags that a delayed routine writes and Update
 * acts on. After the delay a request raises the flag for its direction and clears the other;
 * Update then steps the angles each frame and drops the flag on arrival. Pending requests are not
 * cancelled, so the last routine to wake decides the direction.
 */
#include "world/PersonalTween.h"

#include "platform/Log.h"
#include "platform/TextFormat.h"
#include "platform/Time.h"

const ComponentType& PersonalTween::StaticType() {
    static const ComponentType type = ComponentType::Of<PersonalTween>("PersonalTween")
                                          .Field<&PersonalTween::StartVector>("StartVector")
                                          .Field<&PersonalTween::TargetVector>("TargetVector")
                                          .Field<&PersonalTween::Delay>("Delay")
                                          .Field<&PersonalTween::Speed>("Speed")
                                          .Field<&PersonalTween::SimulateInStart>("SimulateInStart")
                                          .Field<&PersonalTween::Simulate>("Simulate")
                                          .Field<&PersonalTween::SimulateReverse>("SimulateReverse")
                                          .Method<&PersonalTween::SimulateTweenBehaviour>("SimulateTweenBehaviour")
                                          .Method<&PersonalTween::SimulateTween>("SimulateTween");
    return type;
}

void PersonalTween::Start() {
    if (SimulateInStart) StartRoutine(SimulateTween(false));
}

void PersonalTween::SimulateTweenBehaviour(bool IsReverseSimulation) {
    Log::Message(TextFormat::Bool(IsReverseSimulation));
    StartRoutine(SimulateTween(IsReverseSimulation));
}

Routine PersonalTween::SimulateTween(bool IsReverseSimulation) {
    co_await WaitSeconds(Delay);
    // Written only after the wait, so a swing already under way keeps its old direction until
    // then.
    Simulate = !IsReverseSimulation;
    SimulateReverse = IsReverseSimulation;
}

// The angles are read back every frame, so they are the engine's normalised [0, 360) ones.
void PersonalTween::StepTowards(Vector3 pose) {
    const Vector3 current = transform().localEulerAngles();
    // At Speed 90 and a 0.02 second frame the step is at most 1.8 degrees. The path follows the
    // numbers, not the shortest turn: y from 350 to 10 passes through 180.
    transform().SetLocalEulerAngles(Vector3::MoveTowards(current, pose, Speed * Time::deltaTime()));
}

void PersonalTween::Update() {
    if (Simulate) {
        StepTowards(TargetVector);
        if (HasReachedTarget(false)) Simulate = false;
    }
    if (SimulateReverse) {
        StepTowards(StartVector);
        if (HasReachedTarget(true)) SimulateReverse = false;
    }
}

bool PersonalTween::HasReachedTarget(bool IsReverse) {
    const Vector3 pose = IsReverse ? StartVector : TargetVector;
    // Poses need angles in [0, 360), as they are read back: -90 would be compared with 270 and
    // count as 360 away.
    return Vector3::Distance(transform().localEulerAngles(), pose) < 1.0f;
}
