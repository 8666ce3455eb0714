#pragma once
// Where each UI element of the live canvases lands on a screen, in drawing order (canvases by sorting
// order, then each tree parent first). Canvas units map to pixels by the factor that fits the
// canvas's reference resolution in the screen, centred. Each element's object scale applies about its
// pivot to it and everything below it, so panels' scale tweens show. Screen y grows downwards.
#include <vector>

class Button;
class Engine;
class GameObject;
class Image;
class Text;

struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

struct UiElement {
    GameObject* object = nullptr;
    const Image* image = nullptr;
    const Text* text = nullptr;
    Button* button = nullptr;
    ScreenRect rect;
    float pixelsPerUnit = 1;  // for text sizes
};

class UiLayout {
public:
    // Rebuilds the element list; reuses its storage, so a steady scene allocates nothing.
    void Build(const Engine& engine, int screenWidth, int screenHeight);
    const std::vector<UiElement>& elements() const { return elements_; }
    // The button a press at the point reaches: the topmost picture or button there decides (a panel
    // shields what lies below it); none when that is no interactable button.
    Button* ButtonAt(float x, float y) const;

private:
    struct Map {
        float sx, sy, tx, ty;  // screen = canvas * s + t, with canvas y up
    };
    void Visit(GameObject& object, float x0, float y0, float w, float h, Map map, float unit);

    std::vector<UiElement> elements_;
    std::vector<GameObject*> canvases_;
    int screenHeight_ = 0;
};
