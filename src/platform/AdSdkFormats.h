#pragma once
// The ad objects a script holds: a banner view (also used for the medium rectangle), an
// interstitial, a rewarded ad and an app-open ad. Each is created through AdSdk::Get() and shared:
// the SDK keeps a weak reference, so an ad nobody holds any more raises nothing.
#include <memory>
#include <string>

#include "platform/AdSdkTypes.h"

class AdObject {
public:
    virtual ~AdObject() = default;
    virtual const std::string& adUnitId() const = 0;
    // True from a successful load until the ad is shown (full-screen) or destroyed.
    virtual bool IsLoaded() const = 0;
};

class BannerView : public AdObject {
public:
    // A view is shown as soon as it loads.
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Removes the view; it raises nothing afterwards.
    virtual void Destroy() = 0;
    virtual AdSize size() const = 0;
    virtual AdPosition position() const = 0;
    virtual bool visible() const = 0;

    AdEvent<> OnAdLoaded;
    AdEvent<AdError> OnAdFailedToLoad;
    // The player opened the ad (tapped it).
    AdEvent<> OnAdOpening;
};

// Interstitial and rewarded ads: loaded, then shown over the game once per load (showing again, or
// before loading, raises OnAdFailedToShow).
class FullScreenAd : public AdObject {
public:
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    AdEvent<> OnAdLoaded;
    AdEvent<AdError> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;
    AdEvent<AdError> OnAdFailedToShow;
};

class InterstitialAd : public FullScreenAd {};

// The reward is earned at most once per show.
class RewardedAd : public FullScreenAd {
public:
    AdEvent<AdReward> OnUserEarnedReward;
};

// Handed over already loaded by AdService::LoadAppOpenAd; it expires four hours after loading.
class AppOpenAd : public AdObject {
public:
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    AdEvent<> OnAdDismissed;
    AdEvent<AdError> OnAdFailedToPresent;
    AdEvent<> OnAdPresented;
    AdEvent<> OnAdImpressionRecorded;
    AdEvent<AdValue> OnAdPaid;
};
