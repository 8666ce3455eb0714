/*
 * Finds the ad configuration among the resources and remembers it for the current run. Instance
 * loads it only while nothing is remembered, whereas Load goes to the resources on each call and
 * refreshes the remembered pointer. Both hand out a pointer the caller does not own, and null when
 * the resource is absent.
 */
#include "ads/AdsEd.h"

#include "platform/Resources.h"

const RecordType& AdsEd::Record() {
    // The strings are the field names of the stored asset, so they have to match it.
    static const RecordType record = RecordType::Of<AdsEd>("AdsEd")
                                         .Field<&AdsEd::androidAppID>("androidAppID")
                                         .Field<&AdsEd::iOSAppID>("iOSAppID")
                                         .Field<&AdsEd::appOpenAd>("appOpenAd")
                                         .Field<&AdsEd::bannerHigh>("bannerHigh")
                                         .Field<&AdsEd::bannerMid>("bannerMid")
                                         .Field<&AdsEd::bannerLow>("bannerLow")
                                         .Field<&AdsEd::bigBannerHigh>("bigBannerHigh")
                                         .Field<&AdsEd::bigBannerMid>("bigBannerMid")
                                         .Field<&AdsEd::bigBannerLow>("bigBannerLow")
                                         .Field<&AdsEd::interstitialHigh>("interstitialHigh")
                                         .Field<&AdsEd::interstitialMid>("interstitialMid")
                                         .Field<&AdsEd::interstitialLow>("interstitialLow")
                                         .Field<&AdsEd::rewarded>("rewarded")
                                         .Field<&AdsEd::isTest>("isTest");
    return record;
}

const AdsEd* AdsEd::Instance() {
    // A failed load leaves null behind, so the next call tries again.
    if (*instance == nullptr) *instance = Resources::Load<AdsEd>(databaseName);
    return *instance;
}

const AdsEd* AdsEd::Load() {
    const AdsEd* loaded = Resources::Load<AdsEd>(databaseName);
    // When nothing is found, an earlier configuration stays remembered although this call returns
    // null.
    if (loaded != nullptr) *instance = loaded;
    return loaded;
}
