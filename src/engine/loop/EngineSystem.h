#pragma once
// A subsystem plugged into the frame loop (physics, tweens, navigation, audio, rendering, input).
// Each hook runs at its place in the frame; the default does nothing.
class Engine;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnInput(Engine&) {}
    // Runs once the new scene's objects are created and enabled (navigation bakes here).
    virtual void OnSceneLoaded(Engine&) {}
    virtual void OnPhysics(Engine&) {}
    virtual void OnTweens(Engine&) {}
    virtual void OnNavigation(Engine&) {}
    virtual void OnRender(Engine&) {}
    virtual void OnEndOfFrame(Engine&) {}
};
