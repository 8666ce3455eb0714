/*
 * Passes ad requests from scene scripts on to MyPkgManager, testing its handle again on each call,
 * so a facade that appears later is picked up without any registration here. The component keeps
 * no ad state; its only own state is the shared `instance` handle and the mark of a duplicate.
 * Awake and Start both go through Claim, which lets the first component keep the handle. The
 * rewarded request differs from the others in that it also builds the callback list that will
 * deliver the reward.
 */
#include "ads/AdsCalling.h"

#include "ads/MyPkgManager.h"
#include "gameplay/GamePlayHandler.h"

using Orvane_Studios::MyPkgManager;

const ComponentType& AdsCalling::StaticType() {
    // Built once, on the first call; the strings are the names under which the methods are
    // registered, so renaming one changes what lookups by name find.
    static const ComponentType type = ComponentType::Of<AdsCalling>("AdsCalling")
                                          .Method<&AdsCalling::showBanner>("showBanner")
                                          .Method<&AdsCalling::hideBanner>("hideBanner")
                                          .Method<&AdsCalling::ShowBannerRect>("ShowBannerRect")
                                          .Method<&AdsCalling::hideBannerRect>("hideBannerRect")
                                          .Method<&AdsCalling::ShowadmobInterstitial>("ShowadmobInterstitial")
                                          .Method<&AdsCalling::ShowRewardedAdmon>("ShowRewardedAdmon")
                                          .Method<&AdsCalling::showUnityInter>("showUnityInter")
                                          .Method<&AdsCalling::showunityRewarded>("showunityRewarded")
                                          .Method<&AdsCalling::ShowAppOpen>("ShowAppOpen");
    return type;
}

// Claimed on creation already: the main menu and the level director call `instance` from their own
// start steps, which may run before this one.
void AdsCalling::Awake() { Claim(); }

void AdsCalling::Start() {
    // A duplicate has already asked for its own destruction. Without this test it could take over
    // `instance` if the first holder went away between its Awake and its Start.
    if (!duplicate_) Claim();
}

void AdsCalling::Claim() {
    // Claiming twice from the same object passes this test, which is why Awake and Start can both
    // call in.
    if (instance && instance.Get() != this) {
        duplicate_ = true;
        // The handle is left alone here, so callers keep reaching the component that claimed it
        // first.
        Destroy(*this);
        return;
    }
    instance = this;
}

void AdsCalling::showBanner() {
    if (MyPkgManager::Instance) MyPkgManager::Instance->ShowAdmobBanner();
}

void AdsCalling::hideBanner() {
    if (MyPkgManager::Instance) MyPkgManager::Instance->HideAdmobBanner();
}

void AdsCalling::ShowBannerRect() {
    if (MyPkgManager::Instance) MyPkgManager::Instance->ShowAdmobRect();
}

void AdsCalling::hideBannerRect() {
    if (MyPkgManager::Instance) MyPkgManager::Instance->HideAdmobRect();
}

void AdsCalling::ShowadmobInterstitial() {
    if (MyPkgManager::Instance) MyPkgManager::Instance->ShowAdmobInterstitial();
}

// The notifier holds the level director's hint handler; a missing director ends this call with a
// logged missing-reference error, before anything is stored.
void AdsCalling::ShowRewardedAdmon() {
    // Tested before the director is looked up, so without a facade the call ends quietly even when
    // the director is missing too.
    if (!MyPkgManager::Instance) return;
    const Handle<GamePlayHandler> director = GamePlayHandler::instance;
    director.Require();
    MyPkgManager::RewardUserDelegate notifier;
    // `this` serves only as part of the key; the callable captures the director's handle by value
    // and does not depend on this component. CallbackList compares the method tag by address, not
    // by text.
    notifier.Add({this, "OnClickHintObj"}, [director] { director->OnClickHintObj(); });
    MyPkgManager::Instance->ShowAdmobRewardedWithDelegat(notifier);
}

void AdsCalling::showUnityInter() {}

void AdsCalling::showunityRewarded() {}

void AdsCalling::ShowAppOpen() {
    if (MyPkgManager::Instance) MyPkgManager::Instance->ShowAdmobAppOpen();
}
