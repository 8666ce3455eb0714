#pragma once
// The ad unit configuration: one unit per tier of banners, rectangles and interstitials, the
// rewarded and app-open units, and the test switch. Stored among the resources as "AdEditor".
#include <string>

#include "ads/PerRun.h"
#include "platform/ComponentType.h"

class AdsEd {
public:
    static constexpr const char* kResourceType = "AdsEd";
    static const RecordType& Record();

    static constexpr const char* databaseName = "AdEditor";
    // The configuration, loading it when it is not known yet; none when there is no such resource.
    static const AdsEd* Instance();
    // Loads "AdEditor" as the controller does on its creation; a loaded asset becomes `instance`.
    static const AdsEd* Load();

    std::string androidAppID;
    std::string iOSAppID;
    std::string appOpenAd;
    std::string bannerHigh;
    std::string bannerMid;
    std::string bannerLow;
    std::string bigBannerHigh;
    std::string bigBannerMid;
    std::string bigBannerLow;
    std::string interstitialHigh;
    std::string interstitialMid;
    std::string interstitialLow;
    std::string rewarded;
    bool isTest = false;

private:
    // Resources live as long as their engine, so the known configuration belongs to one run.
    static inline PerRun<const AdsEd*> instance;
};
