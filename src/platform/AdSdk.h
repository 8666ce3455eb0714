#pragma once
// The ad SDK as scripts see it. AdSdk::Get() is the running engine's ad network; without one it is a
// null service that loads nothing and raises nothing.
#include <functional>
#include <memory>
#include <string>

#include "platform/AdSdkFormats.h"
#include "platform/AdSdkTypes.h"

class AdService {
public:
    virtual ~AdService() = default;

    // Calls `done` on the main thread once the SDK is ready. Repeated calls each get their callback.
    virtual void Initialize(std::function<void(const AdInitializationStatus&)> done) = 0;
    // Runs `action` on the main thread at the start of the next frame.
    virtual void RunOnMainThread(std::function<void()> action) = 0;

    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;

    // `done` receives the loaded ad and no error, or no ad and the error.
    using AppOpenLoaded = std::function<void(std::shared_ptr<AppOpenAd> ad, const AdError* error)>;
    virtual void LoadAppOpenAd(const std::string& adUnitId, AdOrientation orientation, const AdRequest& request,
                               AppOpenLoaded done) = 0;
};

namespace AdSdk {
AdService& Get();
}  // namespace AdSdk
