#include "ads/MyPkgManager.h"

#include <utility>

#include "ads/GoogleAdController.h"
#include "gameplay/MyGlobalValues.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

namespace Orvane_Studios {

namespace {
// Tags that tell this facade's two subscriptions apart when it removes them.
constexpr char kRewardedLoadedTag[] = "IsAdmobRewardedLoaded";
constexpr char kRewardedCompleteTag[] = "AdmobRewardedComplete";
}  // namespace

const ComponentType& MyPkgManager::StaticType() {
    static const ComponentType type = ComponentType::Of<MyPkgManager>("MyPkgManager")
                                          .Field<&MyPkgManager::isAdmobBannerLoaded>("isAdmobBannerLoaded")
                                          .Field<&MyPkgManager::isAdmobRectLoaded>("isAdmobRectLoaded")
                                          .Field<&MyPkgManager::GiveReward_AfterAd>("GiveReward_AfterAd")
                                          .Method<&MyPkgManager::ShowAdmobBanner>("ShowAdmobBanner")
                                          .Method<&MyPkgManager::HideAdmobBanner>("HideAdmobBanner")
                                          .Method<&MyPkgManager::ShowAdmobRect>("ShowAdmobRect")
                                          .Method<&MyPkgManager::HideAdmobRect>("HideAdmobRect")
                                          .Method<&MyPkgManager::ShowAdmobInterstitial>("ShowAdmobInterstitial")
                                          .Method<&MyPkgManager::ShowAdmobAppOpen>("ShowAdmobAppOpen")
                                          .Method<&MyPkgManager::ShowAdmobRewardedVideo>("ShowAdmobRewardedVideo")
                                          .Method<&MyPkgManager::AdmobRewardedComplete>("AdmobRewardedComplete")
                                          .Method<&MyPkgManager::CheckIfAdmobRewardedReady>("CheckIfAdmobRewardedReady")
                                          .Method<&MyPkgManager::RemoveAds>("RemoveAds")
                                          .Method<&MyPkgManager::Rateus>("Rateus")
                                          .Method<&MyPkgManager::levelstrt>("levelstrt")
                                          .Method<&MyPkgManager::levelComplete>("levelComplete")
                                          .Method<&MyPkgManager::levelFailed>("levelFailed");
    return type;
}

// ---- Lifecycle ----------------------------------------------------------------------------------

void MyPkgManager::Awake() {
    if (Instance && Instance.Get() != this) {
        // Only this component goes; its object and the object's other components stay.
        duplicate_ = true;
        Destroy(*this);
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
}

void MyPkgManager::OnEnable() {
    if (duplicate_) return;
    try {
        StartRoutine(SetAdCallbacks());
        Analytics::Get().Initialize();
    } catch (...) {  // errors in the enable step are ignored
    }
}

void MyPkgManager::Start() {
    if (duplicate_) return;
    try {
        admobAds = GoogleAdController::Instance;
    } catch (...) {  // errors in the start step are ignored
    }
}

void MyPkgManager::OnDisable() {
    if (duplicate_) return;
    try {
        isAdmobRewardedLoad->Remove({this, kRewardedLoadedTag});
        isAdmobRewardedEarned->Remove({this, kRewardedCompleteTag});
    } catch (...) {  // errors in the disable step are ignored
    }
}

// Real time, so the subscription also happens while the game is paused.
Routine MyPkgManager::SetAdCallbacks() {
    co_await WaitRealSeconds(0.1);
    const Handle<MyPkgManager> self(this);
    isAdmobRewardedLoad->Add({this, kRewardedLoadedTag}, [self] {
        if (MyPkgManager* facade = self.Get()) facade->IsAdmobRewardedLoaded();
    });
    isAdmobRewardedEarned->Add({this, kRewardedCompleteTag}, [self] {
        if (MyPkgManager* facade = self.Get()) facade->AdmobRewardedComplete();
    });
}

void MyPkgManager::IsAdmobRewardedLoaded() { isAdmobRewardedLoaded = true; }

bool MyPkgManager::IsInternetAvailable() {
    const NetworkReachability reachability = Application::internetReachability();
    return reachability == NetworkReachability::ReachableViaCarrierDataNetwork ||
           reachability == NetworkReachability::ReachableViaLocalAreaNetwork;
}

// ---- Banners and rectangles ----------------------------------------------------------------------

// The banner operations let errors pass: a missing controller ends the caller's callback with a
// logged missing-reference error.
void MyPkgManager::ShowAdmobBanner() {
    if (!IsInternetAvailable()) return;
    admobAds->RequestBannerAd("top", "banner");
    Log::Message("2A");
}

void MyPkgManager::HideAdmobBanner() {
    if (!IsInternetAvailable()) return;
    admobAds->HideAdmobBanner();
}

void MyPkgManager::ShowAdmobRect() {
    if (!IsInternetAvailable()) return;
    try {
        admobAds->RequestRectAd("bottomleft");
    } catch (...) {  // ignored, as for every rectangle operation
    }
}

void MyPkgManager::HideAdmobRect() {
    if (!IsInternetAvailable()) return;
    try {
        admobAds->HideAdmobRect();
    } catch (...) {  // ignored, as for every rectangle operation
    }
}

// ---- Full-screen ads -------------------------------------------------------------------------------

void MyPkgManager::ShowAdmobInterstitial() {
    if (!IsInternetAvailable()) return;
    try {
        admobAds->ShowInterstitialAd();
    } catch (...) {  // ignored: an interstitial that cannot show is no one's concern
    }
}

void MyPkgManager::ShowAdmobAppOpen() {
    if (!IsInternetAvailable()) return;
    try {
        admobAds->AppOpenShow();
    } catch (...) {  // ignored
    }
}

void MyPkgManager::ShowAdmobRewardedVideo(std::string str) {
    try {
        MyGlobalValues::rewardType = std::move(str);
        ShowRewarded();
    } catch (...) {  // ignored
    }
}

void MyPkgManager::ShowAdmobRewardedWithDelegat(RewardUserDelegate Notifyer) {
    try {
        *NotifyReward = std::move(Notifyer);
        ShowRewarded();
    } catch (...) {  // ignored
    }
}

// The notifier or reward type is stored before this, with or without network.
void MyPkgManager::ShowRewarded() {
    if (!IsInternetAvailable()) return;
    if (admobAds->IsAdmobRewardedReady()) {
        admobAds->ShowAdmobRewardedAd();
        isAdmobRewardedLoaded = false;
    }
}

// Lets errors pass; the notifier changes scene objects and the controller only calls this on the
// main thread.
void MyPkgManager::AdmobRewardedComplete() {
    Log::Message("Reward By Admob");
    if (GiveReward_AfterAd && !NotifyReward->empty()) {
        NotifyReward->Invoke();
        GiveReward_AfterAd = false;
    }
}

bool MyPkgManager::CheckIfAdmobRewardedReady() { return IsInternetAvailable() && isAdmobRewardedLoaded; }

// ---- Removal, rating, progression --------------------------------------------------------------------

void MyPkgManager::RemoveAds() {
    try {
        HideAdmobBanner();
        HideAdmobRect();
    } catch (...) {
        // The removal is what the player paid for: it is kept even when hiding the views failed.
        Preferences::SetInt("RemoveAds", 1);
        throw;
    }
    Preferences::SetInt("RemoveAds", 1);
}

void MyPkgManager::Rateus() { Application::OpenURL("market://details?id=" + Application::identifier()); }

void MyPkgManager::SendProgression(ProgressionStatus status, const char* prefix, const std::string& value) {
    Preferences::SetString("level", value);
    Analytics::Get().NewProgressionEvent(status, prefix + Preferences::GetString("level", ""));
}

// Each prefix ends in an underscore and a space.
void MyPkgManager::levelstrt(std::string value) { SendProgression(ProgressionStatus::Start, "LevelStart_ ", value); }
void MyPkgManager::levelComplete(std::string value) {
    SendProgression(ProgressionStatus::Complete, "LevelComplete_ ", value);
}
void MyPkgManager::levelFailed(std::string value) { SendProgression(ProgressionStatus::Fail, "LevelFail_ ", value); }

}  // namespace Orvane_Studios
