#pragma once
// Static holders shared by the loading scene and the menus: the scene that the loading scene opens next.

// Values are the scenes' build indexes.
enum class scene { Splash = 0, MainMenu = 1, Gameplay = 2 };

class Constants {
public:
    static inline scene currentScene = scene::Splash;
    static inline bool ShownOpenAd = false;
};
