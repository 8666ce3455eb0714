#pragma once
// Static holders shared by the loading scene and the menus: the scene that the loading scene opens next.
// Both belong to one launch of the game: a new engine starts them again at their launch values, so a
// second run in the same process (the headless driver's tests) begins with the splash like the first.
#include "ads/PerRun.h"

// Values are the scenes' build indexes.
enum class scene { Splash = 0, MainMenu = 1, Gameplay = 2 };

// A launch value read and written like a plain static; it starts at T{} in every run.
template <class T>
class LaunchValue {
public:
    operator T() const { return *value_; }
    T get() const { return *value_; }
    LaunchValue& operator=(T value) {
        *value_ = value;
        return *this;
    }

private:
    mutable PerRun<T> value_;
};

class Constants {
public:
    // Starts at Splash (the first enumerator) in every run.
    static inline LaunchValue<scene> currentScene;
    static inline LaunchValue<bool> ShownOpenAd;
};
