// Keyboard and mouse events as SDL delivers them, reaching the touch controls, the buttons drawn on
// screen, the pause handler and the application pause.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/input/DesktopInput.h"
#include "platform/UI.h"
#include "support/EngineFixture.h"

namespace {
// Counts calls of Pause and remembers the last application pause it was told of.
class PauseTarget : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        // Pause is registered by name so that a button can be bound to it through FindMethod.
        static const ComponentType type = ComponentType::Of<PauseTarget>("PauseTarget").Method<&PauseTarget::Pause>("Pause");
        return type;
    }
    void Pause() { ++pauses; }
    void OnApplicationPause(bool paused) override { applicationPaused = paused; }
    int pauses = 0;
    bool applicationPaused = false;
};

class DesktopInputTest : public EngineFixture {
protected:
    // The window is fixed at 1280 by 720 and the second callback counts full-screen switches, so
    // no real window is needed.
    DesktopInputTest() : input([](int& w, int& h) { w = 1280, h = 720; }, [this] { ++fullScreenToggles; }) {}

    // The first call creates the canvas, which later ones share. Positions count from the middle
    // of the screen with y upwards, so (-200, 0) is the window pixel (440, 360).
    Button& MakeButton(const char* name, Vector3 position) {
        if (!canvas) {
            canvas = &Object("Canvas");
            Add<Canvas>(*canvas).referenceResolution = {1280, 720, 0};
        }
        GameObject& object = Object(name, canvas);
        auto& rect = Add<RectTransform>(object);
        rect.anchoredPosition = position;
        rect.sizeDelta = {100, 50, 0};
        Add<Image>(object);
        return Add<Button>(object);
    }
    void Mouse(Uint32 type, int x, int y) {
        // Zeroed first, so fields the helper does not set hold no stray values.
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        input.Handle(*engine, event);
    }
    void Key(Uint32 type, SDL_Keycode key) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        input.Handle(*engine, event);
    }
    // Sends a window event such as a change of focus.
    void Window(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        input.Handle(*engine, event);
    }

    DesktopInput input;
    GameObject* canvas = nullptr;
    int fullScreenToggles = 0;
};

TEST_F(DesktopInputTest, AClickOnADrawnButtonRunsItsHandlerOnce) {
    Button& play = MakeButton("Play", {-200, 0, 0});
    int clicks = 0;
    auto count = [&clicks] { ++clicks; };
    play.onClick.AddListener(Delegate<void()>(count));
    Mouse(SDL_MOUSEBUTTONDOWN, 440, 360);
    EXPECT_EQ(input.held(), &play) << "drawn pressed while held";
    EXPECT_EQ(clicks, 0) << "a press counts when let go";
    Mouse(SDL_MOUSEBUTTONUP, 440, 360);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(input.held(), nullptr);
    Mouse(SDL_MOUSEBUTTONDOWN, 440, 360);
    // The button spans x from 390 to 490, so this release is outside it and cancels the press.
    Mouse(SDL_MOUSEBUTTONUP, 900, 100);
    EXPECT_EQ(clicks, 1) << "let go away from the button: no press";
    Mouse(SDL_MOUSEBUTTONDOWN, 640, 600);
    Mouse(SDL_MOUSEBUTTONUP, 640, 600);
    EXPECT_EQ(clicks, 1) << "a click beside it";
}

TEST_F(DesktopInputTest, WalkKeysAndDragMoveTheTouchControls) {
    Key(SDL_KEYDOWN, SDLK_w);
    Key(SDL_KEYDOWN, SDLK_LEFT);
    // Each axis follows its own keys, so walking forward and to the left work together.
    EXPECT_EQ(input.movement().x, -1);
    EXPECT_EQ(input.movement().y, 1);
    Key(SDL_KEYUP, SDLK_w);
    // W was let go first, so S alone decides the axis.
    Key(SDL_KEYDOWN, SDLK_s);
    EXPECT_EQ(input.movement().y, -1);
    Key(SDL_KEYUP, SDLK_s);
    Key(SDL_KEYUP, SDLK_LEFT);
    EXPECT_EQ(input.movement().x, 0);
    EXPECT_EQ(input.movement().y, 0);

    // There is no button or stick in this test, so the drag goes to the view.
    Mouse(SDL_MOUSEBUTTONDOWN, 640, 360);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.xrel = 8;
    // SDL counts y downwards, so moving up by 4 pixels gives -4 here and a positive look of 4
    // below.
    motion.motion.yrel = -4;
    input.Handle(*engine, motion);
    input.OnInput(*engine);  // no SDL events pending: the drag so far is this frame's look
    EXPECT_FLOAT_EQ(input.lookDelta().x, 8 * DesktopInput::kLookDegreesPerPixel);
    EXPECT_FLOAT_EQ(input.lookDelta().y, 4 * DesktopInput::kLookDegreesPerPixel);
    input.OnInput(*engine);
    EXPECT_EQ(input.lookDelta().x, 0) << "the view stops turning when the mouse stops";
}

TEST_F(DesktopInputTest, DraggingOnTheStickWalksAndLettingGoStops) {
    // Besides being another control, this creates the canvas the stick is attached to; without it
    // the pointer would still be null.
    MakeButton("Elsewhere", {300, 0, 0});
    // The stick has just a rectangle and an image, no Button, so a press on it must be told apart
    // from one on a button.
    GameObject& stick = Object("MoveStick", canvas);
    auto& rect = Add<RectTransform>(stick);
    rect.anchoredPosition = {-400, -200, 0};
    rect.sizeDelta = {200, 200, 0};
    Add<Image>(stick);
    // 640 - 400 = 240 across and 360 + 200 = 560 down.
    Mouse(SDL_MOUSEBUTTONDOWN, 240, 560);  // the stick's centre
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 290;  // half way to the right edge
    motion.motion.y = 400;  // beyond the top edge
    motion.motion.xrel = 50;
    input.Handle(*engine, motion);
    // The stick reaches 100 pixels from its centre. 50 to the right gives 0.5, while 160 upwards
    // would be 1.6 and is held at 1. Each axis is limited separately, so x keeps its value.
    EXPECT_FLOAT_EQ(input.movement().x, 0.5f);
    EXPECT_FLOAT_EQ(input.movement().y, 1.0f);
    input.OnInput(*engine);
    EXPECT_EQ(input.lookDelta().x, 0) << "a drag on the stick does not turn the view";
    // The release comes away from the stick, yet it must still end the walk.
    Mouse(SDL_MOUSEBUTTONUP, 290, 400);
    EXPECT_EQ(input.movement().x, 0);
    EXPECT_EQ(input.movement().y, 0);
}

TEST_F(DesktopInputTest, EscapePressesThePauseButtonAndF11SwitchesFullScreen) {
    GameObject& hud = Object("HUD");
    auto& target = Add<PauseTarget>(hud);
    Button& pause = MakeButton("PauseBtn", {500, 300, 0});
    // Bound by registered method instead of by a listener, so this also runs the path through the
    // component type.
    pause.onClick.Bind(target, *PauseTarget::StaticType().FindMethod("Pause"));
    // With a second button on the screen, Escape has to find the pause button among several.
    MakeButton("Other", {0, 0, 0});
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    EXPECT_EQ(target.pauses, 1);
    Key(SDL_KEYDOWN, SDLK_F11);
    EXPECT_EQ(fullScreenToggles, 1);
    // Other stays on the screen, but Escape must not call Pause through a button that is switched
    // off.
    pause.gameObject().SetActive(false);
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    EXPECT_EQ(target.pauses, 1) << "no pause button on screen, nothing to press";
}

TEST_F(DesktopInputTest, LosingFocusPausesTheApplication) {
    GameObject& object = Object("Listener");
    auto& listener = Add<PauseTarget>(object);
    Step();
    // The listener is told while the event is handled; no frame has to pass before the check.
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(listener.applicationPaused);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(listener.applicationPaused);
}
}  // namespace
