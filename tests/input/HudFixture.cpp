/*
 * Builds a small HUD and feeds hand-made SDL events straight into a `DesktopInput`, without a
 * window or the SDL event queue. `SetUp` places one recorder in the scene, and the buttons made
 * afterwards are bound to it by handler name, so a test reads the outcome from `calls`. The canvas
 * is created by the first button and shared by everything drawn later. Window and canvas are both
 * 1280x720, which lets tests turn a canvas point into a mouse position by hand.
 */
#include "input/HudFixture.h"

// The method and the text it records come from the same token, so the two cannot drift apart.
#define ESCAPE_HANDLER(Name) \
    void Name() { calls.push_back(#Name); }

// The handler names the content binds; each records itself.
class NamedHandlers : public HandlerRecorder {
public:
    ESCAPE_HANDLER(Pause)
    ESCAPE_HANDLER(Resume)
    ESCAPE_HANDLER(Restart)
    ESCAPE_HANDLER(Home)
    ESCAPE_HANDLER(OnClickPickBtn)
    ESCAPE_HANDLER(OnClickNextTask)
    ESCAPE_HANDLER(adsCalling)
    ESCAPE_HANDLER(onClickContinueBtn)
    ESCAPE_HANDLER(OnClickNo)
    ESCAPE_HANDLER(OnClickYes)
    ESCAPE_HANDLER(OnClickPlay)
    ESCAPE_HANDLER(OnClickBack)
    ESCAPE_HANDLER(OnClickExit)
};
#undef ESCAPE_HANDLER

// The table points at `NamedHandlers` methods although the type belongs to its base, so the
// component behind it has to be a `NamedHandlers`, as `SetUp` makes it. A new handler needs a line
// in the class and another here: `MakeButton` dereferences the lookup's result without checking
// it.
const ComponentType& HandlerRecorder::StaticType() {
    static const ComponentType type = ComponentType::Of<NamedHandlers>("HandlerRecorder")
                                          .Method<&NamedHandlers::Pause>("Pause")
                                          .Method<&NamedHandlers::Resume>("Resume")
                                          .Method<&NamedHandlers::Restart>("Restart")
                                          .Method<&NamedHandlers::Home>("Home")
                                          .Method<&NamedHandlers::OnClickPickBtn>("OnClickPickBtn")
                                          .Method<&NamedHandlers::OnClickNextTask>("OnClickNextTask")
                                          .Method<&NamedHandlers::adsCalling>("adsCalling")
                                          .Method<&NamedHandlers::onClickContinueBtn>("onClickContinueBtn")
                                          .Method<&NamedHandlers::OnClickNo>("OnClickNo")
                                          .Method<&NamedHandlers::OnClickYes>("OnClickYes")
                                          .Method<&NamedHandlers::OnClickPlay>("OnClickPlay")
                                          .Method<&NamedHandlers::OnClickBack>("OnClickBack")
                                          .Method<&NamedHandlers::OnClickExit>("OnClickExit");
    return type;
}

const ComponentType& FakeFlashlight::StaticType() {
    static const ComponentType type = ComponentType::Of<FakeFlashlight>("Flashlight").Method<&FakeFlashlight::Toggle>("Toggle");
    return type;
}

// The size matches the canvas's reference resolution, so one canvas unit is one pixel.
HudFixture::HudFixture() : input([](int& w, int& h) { w = 1280, h = 720; }, [this] { ++fullScreenToggles; }) {}

void HudFixture::SetUp() {
    // The base fixture goes first, since `Object` and `AddComponent` need the scene it prepares.
    EngineFixture::SetUp();
    GameObject& hud = Object("HUD");
    recorder = &hud.AddComponent<NamedHandlers>();
}

// The origin is the centre and y points up, while mouse y points down: a button at (-200, 0) is
// clicked at 640 - 200 = 440, 360. Needs `SetUp` to have made the recorder when a method is given.
Button& HudFixture::MakeButton(const char* name, const char* method, Vector3 position, GameObject* parent) {
    if (!canvas) {
        canvas = &Object("Canvas");
        Add<Canvas>(*canvas).referenceResolution = {1280, 720, 0};
    }
    GameObject& object = Object(name, parent ? parent : canvas);
    auto& rect = Add<RectTransform>(object);
    rect.anchoredPosition = position;
    rect.sizeDelta = {100, 50, 0};
    Add<Image>(object);
    Button& button = Add<Button>(object);
    // A null method leaves the button drawn but bound to nothing.
    if (method) button.onClick.Bind(*recorder, *HandlerRecorder::StaticType().FindMethod(method));
    return button;
}

GameObject& HudFixture::MakeStick() {
    // Called for its side effect: it makes sure the canvas exists, or the stick below could be
    // left without a parent.
    MakeButton("Spacer", nullptr, {600, 300, 0});
    GameObject& stick = Object("MoveStick", canvas);
    auto& rect = Add<RectTransform>(stick);
    // Centred at pixel (240, 560) and 200 wide, so a drag 50 pixels to the right is half of full
    // deflection.
    rect.anchoredPosition = {-400, -200, 0};
    rect.sizeDelta = {200, 200, 0};
    Add<Image>(stick);
    return stick;
}

FakeFlashlight& HudFixture::MakeFlashlight() {
    GameObject& player = Object("Player");
    GameObject& camera = Object("PlayerCam", &player);
    return camera.AddComponent<FakeFlashlight>();
}

void HudFixture::Mouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    input.Handle(*engine, event);
}

// Position and relative motion are independent here; tests of a captured mouse leave the position
// at zero and give only the relative part.
void HudFixture::Motion(int x, int y, int xrel, int yrel) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = xrel;
    event.motion.yrel = yrel;
    input.Handle(*engine, event);
}

void HudFixture::Key(Uint32 type, SDL_Keycode key) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    input.Handle(*engine, event);
}

void HudFixture::Pad(Uint32 type, SDL_GameControllerButton button) {
    SDL_Event event{};
    event.type = type;
    event.cbutton.button = static_cast<Uint8>(button);
    input.Handle(*engine, event);
}

void HudFixture::PadAxis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.axis = static_cast<Uint8>(axis);
    event.caxis.value = value;
    input.Handle(*engine, event);
}

void HudFixture::Window(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    input.Handle(*engine, event);
}
