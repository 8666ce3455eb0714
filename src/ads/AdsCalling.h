#pragma once
// The scene-level ad facade the game's scripts call: each request is forwarded to the persistent
// facade when there is one, and dropped otherwise.
#include "platform/Behaviour.h"

class AdsCalling : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    static inline Handle<AdsCalling> instance;

    void Awake() override;
    void Start() override;

    void showBanner();
    void hideBanner();
    void ShowBannerRect();
    void hideBannerRect();
    void ShowadmobInterstitial();
    void ShowRewardedAdmon();
    void showUnityInter();
    void showunityRewarded();
    void ShowAppOpen();

private:
    void Claim();
    bool duplicate_ = false;
};
