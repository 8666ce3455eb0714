#pragma once
// The persistent ad facade: tests the network before each ad call, turns the game's requests into
// controller calls, removes ads for good, opens the store page, reports level progression, and
// passes a rewarded ad's earned reward on to the notifier the game gave it.
#include <string>

#include "ads/CallbackList.h"
#include "ads/PerRun.h"
#include "platform/AnalyticsSdk.h"
#include "platform/Behaviour.h"

namespace Orvane_Studios {

class GoogleAdController;

class MyPkgManager : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    struct IsAdmobRewardedLoad : CallbackList<> {};
    struct IsAdmobRewardedEarned : CallbackList<> {};
    struct GiveReward : CallbackList<const std::string&> {};  // takes the `networkId`
    struct RewardUserDelegate : CallbackList<> {};

    static inline Handle<MyPkgManager> Instance;
    // Static delegates belong to one run: a new engine starts them empty.
    static inline PerRun<IsAdmobRewardedLoad> isAdmobRewardedLoad;
    static inline PerRun<IsAdmobRewardedEarned> isAdmobRewardedEarned;
    static inline PerRun<GiveReward> GiveEarnedReward;

    bool isAdmobBannerLoaded = false;
    bool isAdmobRectLoaded = false;
    bool GiveReward_AfterAd = false;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void ShowAdmobBanner();
    void HideAdmobBanner();
    void ShowAdmobRect();
    void HideAdmobRect();
    void ShowAdmobInterstitial();
    void ShowAdmobAppOpen();
    void ShowAdmobRewardedVideo(std::string str);
    void ShowAdmobRewardedWithDelegat(RewardUserDelegate Notifyer);
    void AdmobRewardedComplete();
    bool CheckIfAdmobRewardedReady();
    void RemoveAds();
    void Rateus();

    // Analytics progression, each also remembering `value` under "level".
    void levelstrt(std::string value);
    void levelComplete(std::string value);
    void levelFailed(std::string value);

    bool rewardedLoaded() const { return isAdmobRewardedLoaded; }

private:
    static inline PerRun<RewardUserDelegate> NotifyReward;

    static bool IsInternetAvailable();
    Routine SetAdCallbacks();
    void IsAdmobRewardedLoaded();
    void ShowRewarded();
    void SendProgression(ProgressionStatus status, const char* prefix, const std::string& value);

    bool isAdmobRewardedLoaded = false;
    Handle<GoogleAdController> admobAds;
    // A later copy of the facade removes itself and must not subscribe or start anything meanwhile.
    bool duplicate_ = false;
};

}  // namespace Orvane_Studios
