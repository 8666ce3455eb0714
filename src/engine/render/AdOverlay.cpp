/*
 * Keeps the timing of the full-screen ad and works out the pixel rectangles of banners and the
 * close button. Track must run each frame, since covering, secondsToClose and Press rely on what
 * it last saw, and all of them need the same clock. Rectangles are measured from the top left.
 */
#include "engine/render/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/adnet/AdNetwork.h"

void AdOverlay::Track(AdNetwork* network, double now) {
    const AdObject* showing = network ? network->showingFullScreen() : nullptr;
    // The clock restarts only when the ad changes; with none showing, the cast gives null and
    // rewarded_ clears.
    if (showing != shown_) {
        shown_ = showing;
        since_ = now;
        const auto* simulated = dynamic_cast<const SimulatedAd*>(showing);
        rewarded_ = simulated && simulated->format() == AdFormat::Rewarded;
    }
}

int AdOverlay::secondsToClose(double now) const {
    if (!rewarded_) return 0;
    const double left = kRewardedCountdown - (now - since_);
    // Rounds up, so 3.8 s left shows 4, and 0 comes only when the time is over.
    return left > 0 ? static_cast<int>(std::ceil(left)) : 0;
}

ScreenRect AdOverlay::CloseButton(int screenWidth, int screenHeight) {
    const float unit = static_cast<float>(screenHeight) / 720.0f, size = 56 * unit;
    return {static_cast<float>(screenWidth) - size - 16 * unit, 16 * unit, size, size};
}

ScreenRect AdOverlay::BannerRect(const BannerView& banner, int screenWidth, int screenHeight) {
    const float unit = static_cast<float>(screenHeight) / 720.0f;
    const AdSize size = banner.size();
    const float sw = static_cast<float>(screenWidth), sh = static_cast<float>(screenHeight);
    // A 320 x 50 banner on a 1920 x 1080 screen has unit 1.5 and becomes 480 x 75.
    const float w = size.smart ? sw : std::min(sw, static_cast<float>(size.width) * unit);
    const float h = static_cast<float>(size.height) * unit;
    float x = (sw - w) / 2, y = 0;
    switch (banner.position()) {
    case AdPosition::Top: break;
    case AdPosition::Bottom: y = sh - h; break;
    case AdPosition::TopLeft: x = 0; break;
    case AdPosition::TopRight: x = sw - w; break;
    case AdPosition::BottomLeft: x = 0; y = sh - h; break;
    case AdPosition::BottomRight: x = sw - w; y = sh - h; break;
    case AdPosition::Center: y = (sh - h) / 2; break;
    }
    return {x, y, w, h};
}

bool AdOverlay::Press(AdNetwork* network, float x, float y, int screenWidth, int screenHeight, double now) {
    if (!covering() || !network) return false;
    // Until the countdown ends the press is swallowed without closing anything.
    if (secondsToClose(now) == 0 && CloseButton(screenWidth, screenHeight).Contains(x, y)) network->CloseFullScreenAd();
    return true;
}
