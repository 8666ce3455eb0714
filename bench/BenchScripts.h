#pragma once
// The scripts the frame-loop benchmarks run, and a world of them: shared by the loop benchmark and the
// side-by-side loop peer, so both time the same scripts.
#include <memory>
#include <vector>

#include "engine/loop/Engine.h"
#include "platform/Behaviour.h"

namespace bench_scripts {
// Updates every frame; also a named method to delay and routines to wait in.
class Ticker : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        static const ComponentType type = ComponentType::Of<Ticker>("Ticker").Method<&Ticker::Tick>("Tick");
        return type;
    }
    int count = 0;
    void Update() override { ++count; }
    void Tick() { ++count; }
    Routine Sleep() { co_await WaitSeconds(1e9); }
    Routine EveryFrame() {
        for (;;) co_await NextFrame();
    }
};

// Routines and delayed calls only: no Update, so the frame's update phase has nothing to walk.
class Sleeper : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        static const ComponentType type = ComponentType::Of<Sleeper>("Sleeper").Method<&Sleeper::Tick>("Tick");
        return type;
    }
    int count = 0;
    void Tick() { ++count; }
    Routine EveryFrame() {
        for (;;) {
            ++count;
            co_await NextFrame();
        }
    }
};

// An engine with `count` objects, each holding one T (listed in `out`), after its first frame.
template <class T>
std::unique_ptr<Engine> World(int count, std::vector<T*>& out) {
    auto engine = std::make_unique<Engine>(EngineOptions::Quiet());
    for (int i = 0; i < count; ++i) out.push_back(&engine->CreateObject("T").AddComponent<T>());
    engine->RunFrame();
    return engine;
}
}  // namespace bench_scripts
