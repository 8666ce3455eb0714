#pragma once
// The ad SDK may raise its events on a thread of its own. Scene objects are only ever touched on the
// main thread, so every ad event goes through here before a script sees it.
#include <functional>

namespace MainThreadHandoff {
// Called on the main thread before any ad is created (the ad controller's creation).
void RecordMainThread();
bool OnMainThread();
// Runs `action` at once when called on the main thread, otherwise hands it to the SDK's main-thread
// executor, which runs it at the start of the next frame.
void Run(std::function<void()> action);
}  // namespace MainThreadHandoff
