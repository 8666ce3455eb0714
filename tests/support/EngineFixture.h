#pragma once
// A headless engine per test, its log captured, with helpers to build objects and step frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/loop/Engine.h"
#include "platform/Behaviour.h"

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override { MakeEngine(); }
    void TearDown() override { engine.reset(); }

    // Replaces the engine (the old one is torn down first, as at a restart of the game).
    void MakeEngine(EngineOptions options = {});

    GameObject& Object(const std::string& name, GameObject* parent = nullptr, bool active = true);
    template <class T>
    T& Add(GameObject& object) {
        return object.AddComponent<T>();
    }
    void Step(int frames = 1) { engine->RunFrames(frames); }
    void RunSeconds(double seconds) { engine->RunRealSeconds(seconds); }

    bool Logged(const std::string& fragment, LogLevel level) const;
    bool Logged(const std::string& fragment) const;
    std::vector<std::string> Messages(LogLevel level) const;

    std::unique_ptr<Engine> engine;
    std::vector<LogEntry> log;
};

// A scratch folder removed at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};
