#pragma once
// One line of the ad network's trace: every request, load result, show, close and reward, for the
// headless driver and for tests.
#include <string>

#include "engine/adnet/AdNetworkRules.h"

struct AdTraceEntry {
    int frame = 0;
    double realTime = 0;
    // "initialize", "request", "loaded", "failed", "show", "show failed", "hide", "close", "reward",
    // "opened", "expired" or "destroy".
    std::string action;
    AdFormat format = AdFormat::Banner;
    std::string unit;
    // The failure message, "test ad", the reward, or empty.
    std::string detail;
};

// "ad <action> <format> <unit>[ (<detail>)]"
std::string ToString(const AdTraceEntry& entry);
