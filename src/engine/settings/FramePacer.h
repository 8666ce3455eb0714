#pragma once
// Keeps the window's frame rate at the cap when vertical sync does not: with vsync off, or on but
// without effect (a virtual display presents at once), the loop would spin through hundreds of frames
// a second at full CPU. Vsync counts as without effect once frames, our own sleeps left out, come
// clearly quicker than the display refreshes.
#include <chrono>

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    // `cap` frames per second (0: no cap); `vsync` as asked of the window; `refreshHz` the display's
    // rate (0 when unknown: 60 is assumed).
    void Configure(int cap, bool vsync, int refreshHz = 0);
    // Called once per frame after presenting: sleeps out the rest of the frame when pacing is ours.
    void EndFrame();
    bool pacing() const { return cap_ > 0 && (!vsync_ || !vsyncEffective_); }
    bool vsyncEffective() const { return vsyncEffective_; }

private:
    int cap_ = 60;
    bool vsync_ = true;
    bool vsyncEffective_ = true;
    double refresh_ = 60;
    Clock::time_point next_{};
    Clock::time_point awake_{};  // when the last frame's sleep ended
    double windowBusy_ = 0;      // seconds of frames, our own sleeps left out
    int windowFrames_ = 0;
};
