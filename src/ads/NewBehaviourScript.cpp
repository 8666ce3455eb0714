/*
 * While enabled, listens to the facade's static reward event and logs a line chosen from the
 * global reward type, so that type must be set before the event is raised. The event's own
 * argument plays no part in the choice.
 */
#include "ads/NewBehaviourScript.h"

#include "ads/MyPkgManager.h"
#include "gameplay/MyGlobalValues.h"
#include "platform/Log.h"

using Orvane_Studios::MyGlobalValues;
using Orvane_Studios::MyPkgManager;

namespace {
constexpr char kGiveEarnedRewardTag[] = "GiveEarnedReward";
}

const ComponentType& NewBehaviourScript::StaticType() {
    static const ComponentType type = ComponentType::Of<NewBehaviourScript>("NewBehaviourScript")
                                          .Method<&NewBehaviourScript::ShowRewarded>("ShowRewarded");
    return type;
}

void NewBehaviourScript::OnEnable() {
    const Handle<NewBehaviourScript> self(this);
    // The handler captures a handle, not `this`, so a raise that finds the component gone does
    // nothing. The owner and tag pair is the key OnDisable must repeat to remove it.
    MyPkgManager::GiveEarnedReward->Add({this, kGiveEarnedRewardTag}, [self](const std::string& networkId) {
        if (NewBehaviourScript* receiver = self.Get()) receiver->GiveEarnedReward(networkId);
    });
}

void NewBehaviourScript::OnDisable() { MyPkgManager::GiveEarnedReward->Remove({this, kGiveEarnedRewardTag}); }

// Shows no ad: it only names the reward the next rewarded ad would grant.
void NewBehaviourScript::ShowRewarded() {
    if (MyPkgManager::Instance) MyGlobalValues::rewardType = "doublecoin";
}

void NewBehaviourScript::GiveEarnedReward(const std::string& /*networkName*/) {
    // Any other reward type logs nothing.
    if (MyGlobalValues::rewardType == "doublecoin") Log::Message("double coin");
    else if (MyGlobalValues::rewardType == "skiplvl") Log::Message(" coin");
}
