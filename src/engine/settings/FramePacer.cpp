#include "engine/settings/FramePacer.h"

#include <thread>

void FramePacer::Configure(int cap, bool vsync, int refreshHz) {
    cap_ = cap;
    refresh_ = refreshHz > 0 ? refreshHz : 60;
    vsync_ = vsync;
    vsyncEffective_ = vsync;
    windowFrames_ = 0;
    windowBusy_ = 0;
    next_ = {};
    awake_ = {};
}

void FramePacer::EndFrame() {
    const Clock::time_point now = Clock::now();
    // Over every 30 frames, see whether vsync holds them to a display's pace. Our own sleeps are left
    // out, or capping would look like vsync working.
    if (awake_ != Clock::time_point{}) {
        windowBusy_ += std::chrono::duration<double>(now - awake_).count();
        if (++windowFrames_ >= 30) {
            // A quarter over the refresh rate leaves room for a clock that runs a little fast.
            if (vsync_) vsyncEffective_ = windowBusy_ * refresh_ * 1.25 >= windowFrames_;
            windowFrames_ = 0;
            windowBusy_ = 0;
        }
    }
    awake_ = now;
    if (!pacing()) return;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / cap_));
    // A frame that ran long starts the schedule again instead of rushing to catch up.
    if (next_ == Clock::time_point{} || now > next_ + period) next_ = now;
    next_ += period;
    std::this_thread::sleep_until(next_);
    awake_ = Clock::now();
}
