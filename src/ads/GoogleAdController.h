/*
 * Holds what the ad controller must remember between SDK events: unit ids, one view or ad object
 * per tier, and a loaded flag beside each tier. Public requests start at tier 1, and the private
 * ones numbered 2 and 3 are the fallbacks. Listen joins the SDK to the handlers: it wraps a member
 * function in a callback that passes through the main-thread handoff and finds the controller
 * again by handle. The read-only accessors at the end expose this state without letting a caller
 * change the flags.
 */
#pragma once
// The one script that talks to the ad SDK: banners and rectangles in three tiers that fall through
// on a failed load, interstitials in three tiers with a delayed retry, the rewarded ad whose events
// reach the facade's delegates, and the app-open ad shown once per launch.
#include <cstdint>
#include <memory>
#include <string>

#include "ads/MainThreadHandoff.h"
#include "platform/AdSdk.h"
#include "platform/Behaviour.h"

class AdsEd;

namespace Orvane_Studios {

// The order of the start-up calls matters: Awake loads the configuration, OnEnable derives the
// unit ids from it, and the requests that follow Start's initialisation use those ids.
class GoogleAdController : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    // Shared by all controllers. OnEnable fills it when it is empty, and Awake compares a later
    // controller with it to detect a copy.
    static inline Handle<GoogleAdController> Instance;

    // In each group tier 1 is tried first and tier 3 last. OnEnable replaces values set on the
    // component when a configuration is loaded and is not in test mode.
    std::string bannerId1, bannerId2, bannerId3;
    std::string rectId1, rectId2, rectId3;
    std::string intersitialId1, intersitialId2, intersitialId3;
    std::string rewardedId;
    // OnEnable overwrites this from the configuration's `isTest`, so a value set on the component
    // counts only when no configuration was found.
    bool enableTestAds = false;

    // The ad network's published sample units, used while `enableTestAds` is set.
    static constexpr const char* kTestBannerUnit = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* kTestInterstitialUnit = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* kTestRewardedUnit = "ca-app-pub-3940256099942544/5224354917";

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    // Banners and rectangles.
    void RequestBannerAd(std::string bannerPosition, std::string adType);
    void ShowAdmobBanner();
    void HideAdmobBanner();
    void RequestRectAd(std::string rectPosition);
    void ShowAdmobRect();
    void HideAdmobRect();

    // Full-screen formats.
    void RequestInterstitialAd();
    void ShowInterstitialAd();
    void RequestAndLoadRewardedAd();
    void ShowAdmobRewardedAd();
    bool IsAdmobRewardedReady();
    void LoadAppOpen();
    void AppOpenShow();

private:
    // A later copy (the loading scene's object made again) removes itself and starts nothing.
    bool duplicate_ = false;
    using BannerHandler = void (GoogleAdController::*)();
    using FailedHandler = void (GoogleAdController::*)(const AdError&);

    static bool AdsRemoved();
    static AdPosition GetPos(const std::string& position);
    static AdRequest CreateAdRequest() { return AdRequest{}; }
    // Serves rectangles as well as banners. The choice is made at each request, and with the test
    // switch on all three tiers ask for the same unit.
    std::string BannerUnit(const std::string& unit) const { return enableTestAds ? kTestBannerUnit : unit; }
    std::string InterstitialUnit(const std::string& unit) const {
        return enableTestAds ? kTestInterstitialUnit : unit;
    }
    // Tells only that an app-open ad object is held, not whether it is on screen.
    bool IsAdAvailable() const { return AppOpen != nullptr; }

    // Every SDK event reaches its handler on the main thread, and only while this controller lives.
    template <class... A>
    void Listen(AdEvent<A...>& event, void (GoogleAdController::*handler)(const A&...));
    // `view` is taken by reference because the member it names is replaced. Only `opening` may be
    // null; `loaded` and `failed` are subscribed without a test.
    void LoadView(std::shared_ptr<BannerView>& view, const std::string& unit, AdSize size, AdPosition position,
                  BannerHandler loaded, FailedHandler failed, BannerHandler opening);
    void LoadInterstitial(std::shared_ptr<InterstitialAd>& ad, const std::string& unit, BannerHandler loaded,
                          FailedHandler failed);

    void HandleInitCompleteAction(const AdInitializationStatus& status);
    void CopyUnits();

    void RequestBannerAd2(std::string bannerPosition, std::string adType);
    void RequestBannerAd3(std::string bannerPosition, std::string adType);
    void IsBannerView1Loaded();
    void IsBannerView2Loaded();
    void IsBannerView3Loaded();
    void IsBannerView1LoadedFailed(const AdError& error);
    void IsBannerView2LoadedFailed(const AdError& error);
    void IsBannerView3LoadedFailed(const AdError& error);
    void Banner1Open();
    void Banner2Open();
    void Banner3Open();
    void BannerLoaded(std::shared_ptr<BannerView>& view, bool& loadedFlag);
    void BannerFailed(bool& loadedFlag);

    void RequestRectAd2(std::string rectPosition);
    void RequestRectAd3(std::string rectPosition);
    void IsRectView1Loaded();
    void IsRectView2Loaded();
    void IsRectView3Loaded();
    void IsRectView1LoadedFailed(const AdError& error);
    void IsRectView2LoadedFailed(const AdError& error);
    void IsRectView3LoadedFailed(const AdError& error);
    void RectLoaded(std::shared_ptr<BannerView>& view, bool& loadedFlag);
    void RectFailed(bool& loadedFlag);

    void RequestInterstitialAd2();
    void RequestInterstitialAd3();
    void IsInterstitial1Loaded();
    void IsInterstitial2Loaded();
    void IsInterstitial3Loaded();
    void IsInterstitial1LoadedFailed(const AdError& error);
    void IsInterstitial2LoadedFailed(const AdError& error);
    void IsInterstitial3LoadedFailed(const AdError& error);
    void OnInterstitialAdClosed();
    Routine RequestInterstitialAgain(int seconds);

    void RaiseRewardedLoad();
    void RaiseRewardedEarned(const AdReward& reward);
    void OnRewardedAdClosed();
    void OnAdFailedToShow(const AdError& error);

    void AppOpenLoaded(std::shared_ptr<AppOpenAd> ad, const AdError* error);
    void HandleAdDidDismissFullScreenContent();
    void HandleAdFailedToPresentFullScreenContent(const AdError& error);
    void HandleAdDidPresentFullScreenContent();
    void HandleAdDidRecordImpression();
    void HandlePaidEvent(const AdValue& value);

    // Not owned: the resource lives as long as its engine. Null when no configuration was found,
    // and in a duplicate, whose Awake returns before loading.
    const AdsEd* adsEd = nullptr;

    // A view exists from its request onwards, while its flag below turns true only on the loaded
    // event, so a non-null pointer does not mean that an ad is ready.
    std::shared_ptr<BannerView> bannerView1, bannerView2, bannerView3;
    bool isBannerView1Loaded = false, isBannerView2Loaded = false, isBannerView3Loaded = false;
    std::shared_ptr<BannerView> rectView1, rectView2, rectView3;
    bool isRectView1Loaded = false, isRectView2Loaded = false, isRectView3Loaded = false;
    std::shared_ptr<InterstitialAd> interstitialAd1, interstitialAd2, interstitialAd3;
    bool isInterstitial1Loaded = false, isInterstitial2Loaded = false, isInterstitial3Loaded = false;
    std::shared_ptr<RewardedAd> rewardedAd;
    std::string AppOpenId;
    std::shared_ptr<AppOpenAd> AppOpen;
    bool isShowingAd = false;
    // Reset whenever an interstitial tier loads; nothing compares the two yet.
    std::int32_t interstitialAdCounter = 0;
    std::int32_t interstitialAdMaxCount = 5;

public:
    // Read-only views for the facade and for tests.
    bool isBannerLoaded(int tier) const;
    bool isRectLoaded(int tier) const;
    bool isInterstitialLoaded(int tier) const;
    const std::shared_ptr<BannerView>& bannerView(int tier) const;
    const std::shared_ptr<BannerView>& rectView(int tier) const;
    const std::string& appOpenId() const { return AppOpenId; }
    bool showingAppOpen() const { return isShowingAd; }
};

// `A` is deduced from the event and the handler together, so a handler whose parameters differ
// from the event's does not compile. One without parameters fits an AdEvent<>.
template <class... A>
void GoogleAdController::Listen(AdEvent<A...>& event, void (GoogleAdController::*handler)(const A&...)) {
    // Nothing unsubscribes when the controller goes away, so a captured `this` could dangle; the
    // handle is checked instead and a late event is dropped.
    const Handle<GoogleAdController> self(this);
    event += [self, handler](const A&... args) {
        // The arguments are copied into the task, since the references passed by the SDK may end
        // before it runs.
        MainThreadHandoff::Run([self, handler, args...] {
            if (GoogleAdController* controller = self.Get()) (controller->*handler)(args...);
        });
    };
}

}  // namespace Orvane_Studios
