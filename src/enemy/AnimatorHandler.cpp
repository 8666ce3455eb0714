/*
 * Translates calls from the enemy's code into parameter writes on the Animator of the same object.
 * It keeps no copy of the pose: IsSitting and Is_Laying read the flags back from the Animator, so
 * they reflect changes made by anyone.
 */
#include "enemy/AnimatorHandler.h"

// The registered names are plain strings, so renaming a C++ method does not change the name it is
// registered under.
const ComponentType& AnimatorHandler::StaticType() {
    static const ComponentType type = ComponentType::Of<AnimatorHandler>("AnimatorHandler")
                                          .Method<&AnimatorHandler::SetAnimatorSpeed>("SetAnimatorSpeed")
                                          .Method<&AnimatorHandler::SetAnimatorTurn>("SetAnimatorTurn")
                                          .Method<&AnimatorHandler::Toggle_Seated>("Toggle_Seated")
                                          .Method<&AnimatorHandler::Toggle_Laying>("Toggle_Laying")
                                          .Method<&AnimatorHandler::Toggle_Drink_And_Cough>("Toggle_Drink_And_Cough")
                                          .Method<&AnimatorHandler::Toggle_Scared>("Toggle_Scared")
                                          .Method<&AnimatorHandler::Toggle_Looking>("Toggle_Looking")
                                          .Method<&AnimatorHandler::Toggle_Kick>("Toggle_Kick");
    return type;
}

// Must run before any setter or query here, since they all go through this handle without checking
// it.
void AnimatorHandler::Awake() { _anim = gameObject().GetComponent<Animator>(); }

// Even a speed of 0 clears both flags. The idle and patrolling states call this each frame, so a
// pose set with Toggle_Seated or Toggle_Laying lasts only in a state that does not set the speed.
// The other flags are left as they are.
void AnimatorHandler::SetAnimatorSpeed(float F) {
    if (_anim->GetBool(_Sit)) _anim->SetBool(_Sit, false);
    if (_anim->GetBool(Laying)) _anim->SetBool(Laying, false);
    _anim->SetFloat(_speed, F);
}

void AnimatorHandler::SetAnimatorTurn(float F) { _anim->SetFloat(_turn, F); }
bool AnimatorHandler::IsSitting() { return _anim->GetBool(_Sit); }
bool AnimatorHandler::Is_Laying() { return _anim->GetBool(Laying); }
void AnimatorHandler::Toggle_Seated(bool b) { _anim->SetBool(_Sit, b); }
void AnimatorHandler::Toggle_Laying(bool b) { _anim->SetBool(Laying, b); }
void AnimatorHandler::Toggle_Drink_And_Cough(bool b) { _anim->SetBool(Drink_And_Cough, b); }
void AnimatorHandler::Toggle_Scared(bool b) { _anim->SetBool(scared, b); }
void AnimatorHandler::Toggle_Looking(bool b) { _anim->SetBool(Looking, b); }
void AnimatorHandler::Toggle_Kick(bool b) { _anim->SetBool(Kick, b); }
