/*
 * Shrinks a wanted window size by one factor for both sides, and never enlarges it.
 */
#include "app/WindowFit.h"

#include <algorithm>

WindowSize FitWindow(WindowSize wanted, WindowSize usable) {
    // An unknown desktop (no bounds reported) leaves the size alone.
    if (usable.width <= 0 || usable.height <= 0 || wanted.width <= 0 || wanted.height <= 0) return wanted;
    if (wanted.width <= usable.width && wanted.height <= usable.height) return wanted;
    // For 2000x1000 on a 1000x800 desktop the smaller of 0.5 and 0.8 wins, giving 1000x500.
    const double scale = std::min(static_cast<double>(usable.width) / wanted.width,
                                  static_cast<double>(usable.height) / wanted.height);
    return {std::max(1, static_cast<int>(wanted.width * scale)), std::max(1, static_cast<int>(wanted.height * scale))};
}
