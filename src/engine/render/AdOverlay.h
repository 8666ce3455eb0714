#pragma once
// What the player meets of the ad network on screen: banners at their positions and sizes, and the
// full-screen ad over everything with its close button. A rewarded ad's close button comes after a
// short countdown (the network grants the reward as it closes). Sizes are in density-independent
// points, one point per pixel at 720 pixels of screen height.
#include <vector>

#include "engine/render/UiLayout.h"

class AdNetwork;
class AdObject;
class BannerView;

class AdOverlay {
public:
    static constexpr double kRewardedCountdown = 5;

    // Follows the network once a frame: notes when a full-screen ad came up. `now` is real time.
    void Track(AdNetwork* network, double now);
    bool covering() const { return shown_ != nullptr; }
    bool rewarded() const { return rewarded_; }
    // Whole seconds before the close button appears (0: it is there).
    int secondsToClose(double now) const;
    static ScreenRect CloseButton(int screenWidth, int screenHeight);
    static ScreenRect BannerRect(const BannerView& banner, int screenWidth, int screenHeight);
    // A press at the point: closes the full-screen ad when on its (shown) close button. True when the
    // overlay took the press (a full-screen ad takes every press).
    bool Press(AdNetwork* network, float x, float y, int screenWidth, int screenHeight, double now);

private:
    const AdObject* shown_ = nullptr;
    double since_ = 0;
    bool rewarded_ = false;
};
