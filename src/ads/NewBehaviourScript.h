#pragma once
// A reward receiver keyed by reward type: it marks the pending reward as double coins and reports
// which reward a raise of the facade's reward event grants.
#include <string>

#include "platform/Behaviour.h"

class NewBehaviourScript : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    void OnEnable() override;
    void OnDisable() override;

    void ShowRewarded();

private:
    void GiveEarnedReward(const std::string& networkName);
};
