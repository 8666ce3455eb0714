#pragma once
// What the simulated ad network does with each request: latency and fill rate per format, per-unit
// overrides, the published test units that always fill, failure messages, and how rewards and
// app-open expiry behave. Read from content/resources/AdNetwork.json.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AdSdkTypes.h"

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };
constexpr int kAdFormatCount = 4;
const char* AdFormatName(AdFormat format);

// When a rewarded ad's reward is earned relative to its close.
enum class RewardTiming { BeforeClose, AfterClose, Never };

struct AdFormatRule {
    double latency = 0.5;  // seconds of real time from request to result
    double fillRate = 1.0;
};

struct AdUnitRule {
    std::optional<double> latency;
    std::optional<double> fillRate;
    std::optional<RewardTiming> rewardTiming;
    std::string message;  // failure message for this unit; the no-fill message when empty
};

struct AdFailureMessages {
    std::string noFill = "No fill.";
    std::string offline = "Network error: the network is unreachable.";
    std::string notLoaded = "The ad is not ready to be shown.";
    std::string alreadyShown = "The ad has already been shown.";
    std::string expired = "The ad has expired.";
    std::string anotherShowing = "Another full-screen ad is already showing.";
};

struct AdNetworkRules {
    std::array<AdFormatRule, kAdFormatCount> formats{};
    std::map<std::string, AdUnitRule, std::less<>> units;
    std::vector<std::string> testUnits;
    double initializeLatency = 0.1;
    double appOpenLifetime = 4 * 3600.0;
    AdReward reward{"Reward", 1};
    RewardTiming rewardTiming = RewardTiming::BeforeClose;
    AdValue paid{"USD", 0};
    AdFailureMessages messages;

    // The network's own defaults, with its published sample units.
    static AdNetworkRules Defaults();
    const AdFormatRule& format(AdFormat f) const { return formats[static_cast<int>(f)]; }
    const AdUnitRule* unit(std::string_view id) const;
    bool IsTestUnit(std::string_view id) const;
    RewardTiming RewardTimingFor(std::string_view id) const;
};

// Fills `rules` from JSON text over the defaults; on a bad document returns false with `error` set.
bool ParseAdNetworkRules(std::string_view json, AdNetworkRules& rules, std::string& error);
// Reads the file; a missing or bad file gives the defaults and a warning naming the file.
AdNetworkRules LoadAdNetworkRules(const std::string& path);
// "<content root>/resources/AdNetwork.json", the root found as for scenes (ESCAPE_CONTENT_DIR first).
std::string DefaultAdNetworkRulesPath();
