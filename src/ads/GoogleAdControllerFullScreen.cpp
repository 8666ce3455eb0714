// The full-screen formats of the ad controller: interstitials, the rewarded ad and the app-open ad.
#include <string>
#include <utility>

#include "ads/GoogleAdController.h"
#include "ads/MainThreadHandoff.h"
#include "ads/MyPkgManager.h"
#include "platform/Log.h"

namespace Orvane_Studios {

// ---- Interstitials --------------------------------------------------------------------------------

void GoogleAdController::LoadInterstitial(std::shared_ptr<InterstitialAd>& ad, const std::string& unit,
                                          BannerHandler loaded, FailedHandler failed) {
    // The same order as in LoadView: destroy the old object, create the new one, attach the
    // handlers, then load, so that no early event is lost.
    if (ad) ad->Destroy();
    ad = AdSdk::Get().CreateInterstitialAd(unit);
    // No object means no events, so the chain of tiers stops here.
    if (!ad) return;
    Listen(ad->OnAdLoaded, loaded);
    Listen(ad->OnAdFailedToLoad, failed);
    // The tiers share one closing handler, since the next step does not depend on which of them
    // was shown.
    Listen(ad->OnAdClosed, &GoogleAdController::OnInterstitialAdClosed);
    ad->LoadAd(CreateAdRequest());
}

void GoogleAdController::RequestInterstitialAd() {
    // Only tier 1 is gated. This also stops the delayed retry and the request after closing once
    // ads are removed.
    if (AdsRemoved()) return;
    LoadInterstitial(interstitialAd1, InterstitialUnit(intersitialId1), &GoogleAdController::IsInterstitial1Loaded,
                     &GoogleAdController::IsInterstitial1LoadedFailed);
}

void GoogleAdController::RequestInterstitialAd2() {
    LoadInterstitial(interstitialAd2, InterstitialUnit(intersitialId2), &GoogleAdController::IsInterstitial2Loaded,
                     &GoogleAdController::IsInterstitial2LoadedFailed);
}

void GoogleAdController::RequestInterstitialAd3() {
    LoadInterstitial(interstitialAd3, InterstitialUnit(intersitialId3), &GoogleAdController::IsInterstitial3Loaded,
                     &GoogleAdController::IsInterstitial3LoadedFailed);
}

// Unlike a banner, a loaded interstitial is only marked; it waits for ShowInterstitialAd.
void GoogleAdController::IsInterstitial1Loaded() {
    interstitialAdCounter = 0;
    isInterstitial1Loaded = true;
}
void GoogleAdController::IsInterstitial2Loaded() {
    interstitialAdCounter = 0;
    isInterstitial2Loaded = true;
}
void GoogleAdController::IsInterstitial3Loaded() {
    interstitialAdCounter = 0;
    isInterstitial3Loaded = true;
}

void GoogleAdController::IsInterstitial1LoadedFailed(const AdError& /*error*/) {
    // Clears this tier and moves on. Example: if tier 1 fails and tier 2 loads, ShowInterstitialAd
    // skips the first flag and shows `interstitialAd2`.
    isInterstitial1Loaded = false;
    RequestInterstitialAd2();
}
void GoogleAdController::IsInterstitial2LoadedFailed(const AdError& /*error*/) {
    isInterstitial2Loaded = false;
    RequestInterstitialAd3();
}
// The last tier has no successor. The next attempt comes from ShowInterstitialAd, which starts the
// delayed retry when no flag is set.
void GoogleAdController::IsInterstitial3LoadedFailed(const AdError& /*error*/) { isInterstitial3Loaded = false; }

// Whichever tier was shown, the next interstitial is sought from tier 1 again.
void GoogleAdController::OnInterstitialAdClosed() { RequestInterstitialAd(); }

void GoogleAdController::ShowInterstitialAd() {
    if (AdsRemoved()) return;
    // Tiers are tried in order of preference. The last branch shows nothing now: it asks for tier
    // 1 again after 5 seconds, and the player sees that ad only on a later call.
    if (isInterstitial1Loaded) interstitialAd1->Show();
    else if (isInterstitial2Loaded) interstitialAd2->Show();
    else if (isInterstitial3Loaded) interstitialAd3->Show();
    else StartRoutine(RequestInterstitialAgain(5));
}

// Real time, so the retry also happens while a panel holds the game at time scale 0.
Routine GoogleAdController::RequestInterstitialAgain(int seconds) {
    co_await WaitRealSeconds(seconds);
    // Goes through the gated request, so ads removed during the wait end the retry here.
    RequestInterstitialAd();
}

// ---- Rewarded ----------------------------------------------------------------------------------------

void GoogleAdController::RequestAndLoadRewardedAd() {
    // There is no check for removed ads, so rewarded ads go on loading after the purchase. The
    // format has a single unit, without fallback tiers.
    const std::string unit = enableTestAds ? kTestRewardedUnit : rewardedId;
    // The previous rewarded ad is dropped, not destroyed.
    rewardedAd = AdSdk::Get().CreateRewardedAd(unit);
    // By now the slot already holds the new result, so after a failed creation ShowAdmobRewardedAd
    // does nothing.
    if (!rewardedAd) return;
    Listen(rewardedAd->OnAdLoaded, &GoogleAdController::RaiseRewardedLoad);
    Listen(rewardedAd->OnUserEarnedReward, &GoogleAdController::RaiseRewardedEarned);
    Listen(rewardedAd->OnAdClosed, &GoogleAdController::OnRewardedAdClosed);
    Listen(rewardedAd->OnAdFailedToShow, &GoogleAdController::OnAdFailedToShow);
    rewardedAd->LoadAd(CreateAdRequest());
}

void GoogleAdController::RaiseRewardedLoad() {
    // The list is static and belongs to the facade, so subscribers are reached without going
    // through its instance.
    if (!MyPkgManager::isAdmobRewardedLoad->empty()) MyPkgManager::isAdmobRewardedLoad->Invoke();
}

// The SDK's reward details are ignored; what the player receives is up to the subscribers.
void GoogleAdController::RaiseRewardedEarned(const AdReward& /*reward*/) {
    if (!MyPkgManager::isAdmobRewardedEarned->empty()) MyPkgManager::isAdmobRewardedEarned->Invoke();
}

// Closing arms the next reward whether or not this one was earned.
void GoogleAdController::OnRewardedAdClosed() {
    // Set on the facade before the new request, so the flag is already in place if the load
    // reports back at once.
    MyPkgManager::Instance->GiveReward_AfterAd = true;
    // A new ad object is created for each showing.
    RequestAndLoadRewardedAd();
}

void GoogleAdController::OnAdFailedToShow(const AdError& /*error*/) {}

void GoogleAdController::ShowAdmobRewardedAd() {
    // Null before the first request and after a failed creation; the call is then ignored.
    if (rewardedAd) rewardedAd->Show();
}

bool GoogleAdController::IsAdmobRewardedReady() { return rewardedAd != nullptr; }

// ---- App-open ---------------------------------------------------------------------------------------

void GoogleAdController::LoadAppOpen() {
    const AdRequest request = CreateAdRequest();
    // The load can outlast this component, so the callback keeps a handle instead of `this`.
    const Handle<GoogleAdController> self(this);
    AdSdk::Get().LoadAppOpenAd(AppOpenId, AdOrientation::Landscape, request,
                               [self](std::shared_ptr<AppOpenAd> ad, const AdError* error) {
                                   // The error lives only for the call: keep a copy for the main thread.
                                   const bool failed = error != nullptr;
                                   // On success the copy is only a default value; `failed` tells
                                   // the two cases apart.
                                   AdError copy = failed ? *error : AdError{};
                                   // The pointer handed to AppOpenLoaded refers to the copy inside
                                   // this task and ends with it.
                                   MainThreadHandoff::Run([self, ad, failed, copy] {
                                       if (GoogleAdController* controller = self.Get())
                                           controller->AppOpenLoaded(ad, failed ? &copy : nullptr);
                                   });
                               });
}

void GoogleAdController::AppOpenLoaded(std::shared_ptr<AppOpenAd> ad, const AdError* error) {
    if (error != nullptr) {
        // An ad from an earlier load is kept, since `AppOpen` is not touched on this path.
        Log::Message("Failed to load the ad. (reason: " + error->message + ")");
        return;
    }
    AppOpen = std::move(ad);
}

void GoogleAdController::AppOpenShow() {
    // Does nothing before an ad has loaded or while one is on screen.
    if (!IsAdAvailable() || isShowingAd) return;
    // Attached here rather than at load time, and ahead of Show, so that events raised while it
    // opens are heard.
    Listen(AppOpen->OnAdDismissed, &GoogleAdController::HandleAdDidDismissFullScreenContent);
    Listen(AppOpen->OnAdFailedToPresent, &GoogleAdController::HandleAdFailedToPresentFullScreenContent);
    Listen(AppOpen->OnAdPresented, &GoogleAdController::HandleAdDidPresentFullScreenContent);
    Listen(AppOpen->OnAdImpressionRecorded, &GoogleAdController::HandleAdDidRecordImpression);
    Listen(AppOpen->OnAdPaid, &GoogleAdController::HandlePaidEvent);
    AppOpen->Show();
}

void GoogleAdController::HandleAdDidDismissFullScreenContent() {
    Log::Message("Closed app open ad");
    // The dismissed ad is let go before the next load starts, so AppOpenShow does nothing until
    // the new one arrives. That one is stored and not shown by itself.
    AppOpen = nullptr;
    isShowingAd = false;
    LoadAppOpen();
}

void GoogleAdController::HandleAdFailedToPresentFullScreenContent(const AdError& error) {
    Log::Message("Failed to present the ad (reason: " + error.message + ")");
    // Drops the ad that could not be presented and loads another. `isShowingAd` needs no reset
    // here, because only the presented event sets it.
    AppOpen = nullptr;
    LoadAppOpen();
}

void GoogleAdController::HandleAdDidPresentFullScreenContent() {
    Log::Message("Displayed app open ad");
    // From here until the ad is dismissed, AppOpenShow returns early.
    isShowingAd = true;
}

void GoogleAdController::HandleAdDidRecordImpression() { Log::Message("Recorded ad impression"); }

// The format has no closing parenthesis after the value.
void GoogleAdController::HandlePaidEvent(const AdValue& value) {
    Log::Message("Received paid event. (currency: " + value.currencyCode + ", value: " + std::to_string(value.value));
}

}  // namespace Orvane_Studios
