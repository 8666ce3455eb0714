#pragma once
// Value types of the ad SDK: sizes, screen positions, requests, errors, rewards, paid values, and
// the event lists each ad object raises. Events are raised on the main thread at a frame boundary.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Where a banner view sits on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// A banner view's size. `smart` banners span the screen width at a height chosen by the screen.
struct AdSize {
    int width = 320;
    int height = 50;
    bool smart = false;

    static AdSize Banner() { return {320, 50, false}; }
    static AdSize SmartBanner() { return {0, 50, true}; }
    static AdSize MediumRectangle() { return {300, 250, false}; }
    bool operator==(const AdSize&) const = default;
};

enum class AdOrientation { Portrait, Landscape };

// A plain request: no targeting, keywords or extras.
struct AdRequest {};

struct AdError {
    std::string message;
};

struct AdReward {
    std::string type;
    double amount = 0;
};

// Revenue of one impression; `value` in millionths of the currency unit, as the network reports it.
struct AdValue {
    std::string currencyCode;
    std::int64_t value = 0;
};

// Passed to the initialisation callback; the game does not look inside.
struct AdInitializationStatus {
    bool ready = true;
};

// A list of handlers invoked in the order they were added. Handlers stay until Clear().
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;
    AdEvent& operator+=(Handler handler) {
        if (handler) handlers_.push_back(std::move(handler));
        return *this;
    }
    void Clear() { handlers_.clear(); }
    bool empty() const { return handlers_.empty(); }
    // Raised by the SDK; a handler added while raising is called from the next raise on.
    void Raise(const Args&... args) const {
        const std::size_t count = handlers_.size();
        for (std::size_t i = 0; i < count && i < handlers_.size(); ++i) {
            Handler copy = handlers_[i];
            copy(args...);
        }
    }

private:
    std::vector<Handler> handlers_;
};
