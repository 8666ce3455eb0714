#include "ads/MainThreadHandoff.h"

#include <atomic>
#include <thread>
#include <utility>

#include "platform/AdSdk.h"

namespace {
std::atomic<std::thread::id> g_mainThread{};
}

namespace MainThreadHandoff {
void RecordMainThread() { g_mainThread.store(std::this_thread::get_id()); }

bool OnMainThread() {
    const std::thread::id main = g_mainThread.load();
    // Before the controller exists nothing has told us otherwise: the caller is the game's thread.
    return main == std::thread::id{} || main == std::this_thread::get_id();
}

void Run(std::function<void()> action) {
    if (OnMainThread()) action();
    else AdSdk::Get().RunOnMainThread(std::move(action));
}
}  // namespace MainThreadHandoff
