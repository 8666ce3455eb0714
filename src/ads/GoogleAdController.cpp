/*
 * Brings the ad network up and runs banners and rectangles through it. Awake loads the
 * configuration, OnEnable turns it into unit ids, and Start initialises the SDK; the first
 * requests go out once that completes. For both formats a request builds a view through LoadView,
 * whose events return to per-tier handlers: a load sets the tier's flag and shows the view, a
 * failure clears the flag and requests the next tier. The show methods pick a view by those flags,
 * while the hide methods go over the views that exist.
 */
#include "ads/GoogleAdController.h"

#include <utility>

#include "ads/AdsEd.h"
#include "ads/MainThreadHandoff.h"
#include "ads/MyPkgManager.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

namespace Orvane_Studios {

// Built once, on the first call. The strings, not the C++ identifiers, are the registered names,
// so a member can be renamed while its string stays.
const ComponentType& GoogleAdController::StaticType() {
    static const ComponentType type = ComponentType::Of<GoogleAdController>("GoogleAdController")
                                          .Field<&GoogleAdController::bannerId1>("bannerId1")
                                          .Field<&GoogleAdController::bannerId2>("bannerId2")
                                          .Field<&GoogleAdController::bannerId3>("bannerId3")
                                          .Field<&GoogleAdController::rectId1>("rectId1")
                                          .Field<&GoogleAdController::rectId2>("rectId2")
                                          .Field<&GoogleAdController::rectId3>("rectId3")
                                          .Field<&GoogleAdController::intersitialId1>("intersitialId1")
                                          .Field<&GoogleAdController::intersitialId2>("intersitialId2")
                                          .Field<&GoogleAdController::intersitialId3>("intersitialId3")
                                          .Field<&GoogleAdController::rewardedId>("rewardedId")
                                          .Field<&GoogleAdController::enableTestAds>("enableTestAds")
                                          .Method<&GoogleAdController::ShowAdmobBanner>("ShowAdmobBanner")
                                          .Method<&GoogleAdController::HideAdmobBanner>("HideAdmobBanner")
                                          .Method<&GoogleAdController::RequestRectAd>("RequestRectAd")
                                          .Method<&GoogleAdController::ShowAdmobRect>("ShowAdmobRect")
                                          .Method<&GoogleAdController::HideAdmobRect>("HideAdmobRect")
                                          .Method<&GoogleAdController::RequestInterstitialAd>("RequestInterstitialAd")
                                          .Method<&GoogleAdController::ShowInterstitialAd>("ShowInterstitialAd")
                                          .Method<&GoogleAdController::RequestAndLoadRewardedAd>("RequestAndLoadRewardedAd")
                                          .Method<&GoogleAdController::ShowAdmobRewardedAd>("ShowAdmobRewardedAd")
                                          .Method<&GoogleAdController::LoadAppOpen>("LoadAppOpen")
                                          .Method<&GoogleAdController::AppOpenShow>("AppOpenShow");
    return type;
}

// ---- Creation, enable, start-up -----------------------------------------------------------------

// One controller talks to the ad network for the life of the program, like the facade that uses it:
// a copy on a later object removes itself before it can initialise the network or request anything.
void GoogleAdController::Awake() {
    if (Instance && Instance.Get() != this) {
        // OnEnable and Start test this flag, so a copy does nothing in them should they still run
        // after Destroy.
        duplicate_ = true;
        Destroy(*this);
        return;
    }
    MainThreadHandoff::RecordMainThread();
    adsEd = AdsEd::Load();
}

void GoogleAdController::OnEnable() {
    if (duplicate_) return;
    if (!Instance) Instance = this;
    // Without a configuration the ids and the test switch keep the values the component already
    // had.
    if (adsEd == nullptr) return;
    // In test mode the ids are left alone, because BannerUnit and InterstitialUnit ignore them
    // while `enableTestAds` is set.
    if (!adsEd->isTest) {
        CopyUnits();
        enableTestAds = false;
    } else {
        enableTestAds = true;
    }
    AppOpenId = adsEd->appOpenAd;
}

// High, mid and low units become tiers 1, 2 and 3, the order in which the fallbacks try them, so
// swapping two lines changes which unit is asked first. Needs a non-null `adsEd`, which OnEnable
// checks beforehand.
void GoogleAdController::CopyUnits() {
    bannerId1 = adsEd->bannerHigh;
    bannerId2 = adsEd->bannerMid;
    bannerId3 = adsEd->bannerLow;
    rectId1 = adsEd->bigBannerHigh;
    rectId2 = adsEd->bigBannerMid;
    rectId3 = adsEd->bigBannerLow;
    intersitialId1 = adsEd->interstitialHigh;
    intersitialId2 = adsEd->interstitialMid;
    intersitialId3 = adsEd->interstitialLow;
    rewardedId = adsEd->rewarded;
}

void GoogleAdController::Start() {
    if (duplicate_) return;
    // The callback may come after this object is gone, so it holds a handle instead of `this` and
    // looks the controller up when it runs.
    const Handle<GoogleAdController> self(this);
    AdSdk::Get().Initialize([self](const AdInitializationStatus& status) {
        MainThreadHandoff::Run([self, status] {
            if (GoogleAdController* controller = self.Get()) controller->HandleInitCompleteAction(status);
        });
    });
}

void GoogleAdController::HandleInitCompleteAction(const AdInitializationStatus& /*status*/) {
    const Handle<GoogleAdController> self(this);
    AdSdk::Get().RunOnMainThread([self] {
        GoogleAdController* controller = self.Get();
        if (controller == nullptr) return;
        // A rectangle is not requested here; it loads only when RequestRectAd is called. The
        // banner appears without a further call, since BannerLoaded shows it.
        controller->RequestBannerAd("top", "banner");
        controller->RequestInterstitialAd();
        controller->RequestAndLoadRewardedAd();
        controller->LoadAppOpen();
    });
}

// A missing key reads as 0, so ads stay on until a non-zero value is stored. The preference is
// read on each call, so a change counts from the next gated call.
bool GoogleAdController::AdsRemoved() { return Preferences::GetInt("RemoveAds", 0) != 0; }

// Matches exact lower-case names; any other text, such as "top", "Center" or an empty string,
// gives Top.
AdPosition GoogleAdController::GetPos(const std::string& position) {
    if (position == "center") return AdPosition::Center;
    if (position == "bottomright") return AdPosition::BottomRight;
    if (position == "bottom") return AdPosition::Bottom;
    if (position == "bottomleft") return AdPosition::BottomLeft;
    if (position == "topleft") return AdPosition::TopLeft;
    if (position == "topright") return AdPosition::TopRight;
    return AdPosition::Top;
}

// ---- Banner and rectangle views -------------------------------------------------------------------

void GoogleAdController::LoadView(std::shared_ptr<BannerView>& view, const std::string& unit, AdSize size,
                                  AdPosition position, BannerHandler loaded, FailedHandler failed,
                                  BannerHandler opening) {
    // `view` refers to the tier's own member, so a repeated request destroys the old view before
    // the new one takes its place.
    if (view) view->Destroy();
    view = AdSdk::Get().CreateBannerView(unit, size, position);
    // With no view there are no events, so neither handler runs and the next tier is not tried.
    if (!view) return;
    // Handlers are attached before LoadAd, so that a load ending at once still reaches them.
    Listen(view->OnAdLoaded, loaded);
    Listen(view->OnAdFailedToLoad, failed);
    if (opening != nullptr) Listen(view->OnAdOpening, opening);
    view->LoadAd(CreateAdRequest());
}

// "banner" selects AdSize::Banner() and any other type the smart size: ("bottom", "") loads
// `bannerId1` at Bottom as a smart banner.
void GoogleAdController::RequestBannerAd(std::string bannerPosition, std::string adType) {
    if (AdsRemoved()) return;
    const AdSize size = adType == "banner" ? AdSize::Banner() : AdSize::SmartBanner();
    LoadView(bannerView1, BannerUnit(bannerId1), size, GetPos(bannerPosition), &GoogleAdController::IsBannerView1Loaded,
             &GoogleAdController::IsBannerView1LoadedFailed, &GoogleAdController::Banner1Open);
}

// Fallback tiers are not gated: a fallback already under way finishes even if ads were removed.
void GoogleAdController::RequestBannerAd2(std::string bannerPosition, std::string adType) {
    const AdSize size = adType == "banner" ? AdSize::Banner() : AdSize::SmartBanner();
    LoadView(bannerView2, BannerUnit(bannerId2), size, GetPos(bannerPosition), &GoogleAdController::IsBannerView2Loaded,
             &GoogleAdController::IsBannerView2LoadedFailed, &GoogleAdController::Banner2Open);
}

void GoogleAdController::RequestBannerAd3(std::string bannerPosition, std::string adType) {
    const AdSize size = adType == "banner" ? AdSize::Banner() : AdSize::SmartBanner();
    LoadView(bannerView3, BannerUnit(bannerId3), size, GetPos(bannerPosition), &GoogleAdController::IsBannerView3Loaded,
             &GoogleAdController::IsBannerView3LoadedFailed, &GoogleAdController::Banner3Open);
}

// `loadedFlag` belongs to one tier, while `isAdmobBannerLoaded` is one value for the whole format.
// When tier 1 fails and tier 2 then loads, tier 1's flag ends false, and tier 2's flag and the
// shared one end true.
void GoogleAdController::BannerLoaded(std::shared_ptr<BannerView>& view, bool& loadedFlag) {
    MyPkgManager::Instance->isAdmobBannerLoaded = true;
    loadedFlag = true;
    if (view) view->Show();
}

void GoogleAdController::BannerFailed(bool& loadedFlag) {
    MyPkgManager::Instance->isAdmobBannerLoaded = false;
    loadedFlag = false;
}

void GoogleAdController::IsBannerView1Loaded() {
    BannerLoaded(bannerView1, isBannerView1Loaded);
    Log::Message("Banner 1 Open");
}
void GoogleAdController::IsBannerView2Loaded() { BannerLoaded(bannerView2, isBannerView2Loaded); }
void GoogleAdController::IsBannerView3Loaded() { BannerLoaded(bannerView3, isBannerView3Loaded); }

void GoogleAdController::IsBannerView1LoadedFailed(const AdError& /*error*/) {
    // Cleared before the fallback is requested; the other way round, a tier 2 load reported at
    // once would have its shared flag reset to false.
    BannerFailed(isBannerView1Loaded);
    // The fallback has fixed arguments and does not carry over the position or type of the failed
    // request.
    RequestBannerAd2("top", "banner");
}
void GoogleAdController::IsBannerView2LoadedFailed(const AdError& /*error*/) {
    BannerFailed(isBannerView2Loaded);
    RequestBannerAd3("top", "banner");
}
// The chain ends here: nothing further is requested and no retry is scheduled.
void GoogleAdController::IsBannerView3LoadedFailed(const AdError& /*error*/) { BannerFailed(isBannerView3Loaded); }

void GoogleAdController::Banner1Open() { Log::Message("Banner 1 Open"); }
void GoogleAdController::Banner2Open() { Log::Message("Banner 2 Open"); }
void GoogleAdController::Banner3Open() { Log::Message("Banner 3 Open"); }

void GoogleAdController::ShowAdmobBanner() {
    if (AdsRemoved()) return;
    // The lowest loaded tier wins: with flags false, true, true, view 2 is shown. With none loaded
    // the call does nothing and requests nothing.
    if (isBannerView1Loaded) bannerView1->Show();
    else if (isBannerView2Loaded) bannerView2->Show();
    else if (isBannerView3Loaded) bannerView3->Show();
}

void GoogleAdController::HideAdmobBanner() {
    if (AdsRemoved()) return;
    Log::Message("Banner Hide");
    // Goes by which views exist, so one that is still loading is hidden too. The loaded flags stay
    // as they are, which lets ShowAdmobBanner bring a hidden view back.
    for (auto* view : {&bannerView1, &bannerView2, &bannerView3})
        if (*view) (*view)->Hide();
}

void GoogleAdController::RequestRectAd(std::string rectPosition) {
    if (AdsRemoved()) return;
    LoadView(rectView1, BannerUnit(rectId1), AdSize::MediumRectangle(), GetPos(rectPosition),
             &GoogleAdController::IsRectView1Loaded, &GoogleAdController::IsRectView1LoadedFailed, nullptr);
}

void GoogleAdController::RequestRectAd2(std::string rectPosition) {
    LoadView(rectView2, BannerUnit(rectId2), AdSize::MediumRectangle(), GetPos(rectPosition),
             &GoogleAdController::IsRectView2Loaded, &GoogleAdController::IsRectView2LoadedFailed, nullptr);
}

void GoogleAdController::RequestRectAd3(std::string rectPosition) {
    LoadView(rectView3, BannerUnit(rectId3), AdSize::MediumRectangle(), GetPos(rectPosition),
             &GoogleAdController::IsRectView3Loaded, &GoogleAdController::IsRectView3LoadedFailed, nullptr);
}

// Sets the rectangles' own shared flag, so a rectangle result never changes what is recorded for
// banners.
void GoogleAdController::RectLoaded(std::shared_ptr<BannerView>& view, bool& loadedFlag) {
    MyPkgManager::Instance->isAdmobRectLoaded = true;
    loadedFlag = true;
    if (view) view->Show();
}

void GoogleAdController::RectFailed(bool& loadedFlag) {
    MyPkgManager::Instance->isAdmobRectLoaded = false;
    loadedFlag = false;
}

void GoogleAdController::IsRectView1Loaded() { RectLoaded(rectView1, isRectView1Loaded); }
void GoogleAdController::IsRectView2Loaded() { RectLoaded(rectView2, isRectView2Loaded); }
void GoogleAdController::IsRectView3Loaded() { RectLoaded(rectView3, isRectView3Loaded); }

void GoogleAdController::IsRectView1LoadedFailed(const AdError& /*error*/) {
    RectFailed(isRectView1Loaded);
    RequestRectAd2("bottomleft");
}
void GoogleAdController::IsRectView2LoadedFailed(const AdError& /*error*/) {
    RectFailed(isRectView2Loaded);
    RequestRectAd3("bottomleft");
}
// Last rectangle tier, so a failure only clears the flags.
void GoogleAdController::IsRectView3LoadedFailed(const AdError& /*error*/) { RectFailed(isRectView3Loaded); }

// Not gated: a rectangle that loaded before ads were removed can still be shown.
void GoogleAdController::ShowAdmobRect() {
    if (isRectView1Loaded) rectView1->Show();
    else if (isRectView2Loaded) rectView2->Show();
    else if (isRectView3Loaded) rectView3->Show();
}

void GoogleAdController::HideAdmobRect() {
    if (AdsRemoved()) return;
    for (auto* view : {&rectView1, &rectView2, &rectView3})
        if (*view) (*view)->Hide();
}

// ---- Read-only views ------------------------------------------------------------------------------

bool GoogleAdController::isBannerLoaded(int tier) const {
    // Only 1 and 2 are matched; any other number, 0 included, reads tier 3. The other tier
    // accessors below do the same.
    return tier == 1 ? isBannerView1Loaded : tier == 2 ? isBannerView2Loaded : isBannerView3Loaded;
}
bool GoogleAdController::isRectLoaded(int tier) const {
    return tier == 1 ? isRectView1Loaded : tier == 2 ? isRectView2Loaded : isRectView3Loaded;
}
bool GoogleAdController::isInterstitialLoaded(int tier) const {
    return tier == 1 ? isInterstitial1Loaded : tier == 2 ? isInterstitial2Loaded : isInterstitial3Loaded;
}
// Returns the member itself, so the reference sees a later request replace the view. It is null
// until the tier is first requested.
const std::shared_ptr<BannerView>& GoogleAdController::bannerView(int tier) const {
    return tier == 1 ? bannerView1 : tier == 2 ? bannerView2 : bannerView3;
}
const std::shared_ptr<BannerView>& GoogleAdController::rectView(int tier) const {
    return tier == 1 ? rectView1 : tier == 2 ? rectView2 : rectView3;
}

}  // namespace Orvane_Studios
