#include "support/EngineFixture.h"

#include <string>
#include <utility>

#include "platform/Time.h"

namespace {
class Caller : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        static const ComponentType type = ComponentType::Of<Caller>("Caller")
                                              .Method<&Caller::Ping>("Ping")
                                              .Method<&Caller::Pong>("Pong")
                                              .Method<&Caller::StopPinging>("StopPinging")
                                              .Method<&Caller::Take>("Take");
        return type;
    }
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping@" + std::to_string(Time::frameCount())); }
    void Pong() { calls.push_back("Pong@" + std::to_string(Time::frameCount())); }
    void StopPinging() { CancelInvoke("Ping"); }
    void Take(int) {}
};

// Declares "Ping" too, as its own method; a subclass of it keeps its declaration.
class Echo : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        static const ComponentType type = ComponentType::Of<Echo>("Echo").Method<&Echo::Ping>("Ping");
        return type;
    }
    int pings = 0;
    void Ping() { ++pings; }
};
class LoudEcho : public Echo {};

// Declares "Ping" with an argument: not callable by delay.
class Taker : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        static const ComponentType type = ComponentType::Of<Taker>("Taker").Method<&Taker::Ping>("Ping");
        return type;
    }
    void Ping(int) {}
};

// Many classes declaring the same name, more than the method cache has room for side by side.
std::vector<int> numberedPings;
template <int N>
class Numbered : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        static const std::string name = "Numbered" + std::to_string(N);
        static const ComponentType type =
            ComponentType::Of<Numbered>(name.c_str()).template Method<&Numbered::Ping>("Ping");
        return type;
    }
    void Ping() { numberedPings.push_back(N); }
};
}  // namespace

class InvokeTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        caller = &Add<Caller>(Object("C"));
        Step();  // frame 1
    }
    Caller* caller = nullptr;
};

TEST_F(InvokeTest, OnceRepeatingAndZeroRateScheduleAsDocumented) {
    caller->Invoke("Ping", 0.5f);         // due 31/60: frame 31
    caller->InvokeRepeating("Pong", 0, 0.25f);  // frames 2, 16, 31, 46
    Step(45);
    // Ping and Pong both fall due at frame 31, and Ping goes first.
    EXPECT_EQ(caller->calls, (std::vector<std::string>{"Pong@2", "Pong@16", "Ping@31", "Pong@31", "Pong@46"}));
    EXPECT_TRUE(caller->IsInvoking("Pong"));
    EXPECT_FALSE(caller->IsInvoking("Ping"));

    caller->calls.clear();
    caller->CancelInvoke("Pong");
    caller->InvokeRepeating("Ping", 0.1f, 0);  // a rate of 0 calls once
    Step(60);
    // Scheduled at frame 46; 0.1 s is 6 frames, so it runs at 52.
    EXPECT_EQ(caller->calls, (std::vector<std::string>{"Ping@52"}));
    EXPECT_FALSE(caller->IsInvoking());
}

TEST_F(InvokeTest, PendingCallsSurviveDisablingAndDeactivationButNotDestruction) {
    caller->Invoke("Ping", 0.1f);
    caller->SetEnabled(false);
    caller->gameObject().SetActive(false);
    Step(10);
    // The call was due after 6 frames and ran although the component was disabled and its object
    // inactive.
    EXPECT_EQ(caller->calls.size(), 1u);

    caller->Invoke("Ping", 0.1f);
    Behaviour::Destroy(caller->gameObject());
    Step(20);
    // Asks the engine's queue, since the component is gone by now and can't be asked.
    EXPECT_EQ(engine->invokes().pendingCount(), 0u);
}

TEST_F(InvokeTest, AMethodCanCancelItsOwnRepetition) {
    caller->InvokeRepeating("Ping", 0, 1.0f / 60);
    // From 1/60 s this falls due at 3.5/60 s, so it runs at frame 4, the first one past that time.
    // The half frame avoids a tie that rounding could decide.
    caller->Invoke("StopPinging", 2.5f / 60);
    Step(10);
    // Frames 2 and 3; at frame 4 the stop, scheduled first, runs before that frame's ping.
    EXPECT_EQ(caller->calls.size(), 2u);
    EXPECT_FALSE(caller->IsInvoking("Ping"));
}

// The first two rows have a rate that is fine, so the method must be the cause; the last two have
// a good method and a negative or far too small rate.
TEST_F(InvokeTest, BadNamesAndRatesAreRefusedWithAMessage) {
    struct Case { const char* method; float rate; const char* logged; LogLevel level; };
    const Case cases[] = {
        {"Missing", 0, "Caller.Missing", LogLevel::Warning},
        {"Take", 0, "Caller.Take", LogLevel::Warning},  // takes an argument: not callable by delay
        {"Ping", -1, "Caller.Ping", LogLevel::Error},
        {"Ping", 1e-7f, "Caller.Ping", LogLevel::Error},
    };
    for (const Case& c : cases) {
        log.clear();
        caller->InvokeRepeating(c.method, 0, c.rate);
        EXPECT_TRUE(Logged(c.logged, c.level)) << c.method << " " << c.rate;
        // A refused call must leave nothing in the queue, not even a single run.
        EXPECT_FALSE(caller->IsInvoking()) << c.method;
    }
}

// Names are matched by their letters, wherever they are stored: one buffer reused for two names
// must not stand for the first name the second time.
TEST_F(InvokeTest, NamesFromOneReusedBufferStayDistinct) {
    std::string name = "Ping";
    caller->Invoke(name, 0.5f);
    name = "Pong";
    caller->Invoke(name, 0.5f);
    caller->CancelInvoke(name);
    EXPECT_TRUE(caller->IsInvoking("Ping"));
    EXPECT_FALSE(caller->IsInvoking(name));
    name = "Ping";
    EXPECT_TRUE(caller->IsInvoking(name));

    // The start of the declared literal itself is another name.
    caller->CancelInvoke(std::string_view("Ping").substr(0, 3));
    EXPECT_TRUE(caller->IsInvoking("Ping"));
    EXPECT_FALSE(caller->IsInvoking(std::string_view("Ping").substr(0, 3)));
}

// A name means what the target's own class declares, whichever class used it last.
TEST_F(InvokeTest, ANameResolvesInEachTargetsOwnClass) {
    Echo& echo = Add<Echo>(Object("E"));
    LoudEcho& loud = Add<LoudEcho>(Object("L"));
    Taker& taker = Add<Taker>(Object("T"));
    for (int round = 0; round < 2; ++round) {
        caller->Invoke("Ping", 0);
        echo.Invoke("Ping", 0);
        loud.Invoke("Ping", 0);
        log.clear();
        taker.Invoke("Ping", 0);
        EXPECT_TRUE(Logged("Taker.Ping", LogLevel::Warning));
        EXPECT_FALSE(taker.IsInvoking());
        Step();
    }
    EXPECT_EQ(caller->calls.size(), 2u);
    EXPECT_EQ(echo.pings, 2);
    EXPECT_EQ(loud.pings, 2);

    constexpr int kClasses = 100;
    std::vector<Behaviour*> numbered;
    [&]<int... N>(std::integer_sequence<int, N...>) {
        (numbered.push_back(&Add<Numbered<N>>(Object("N"))), ...);
    }(std::make_integer_sequence<int, kClasses>{});
    std::vector<int> expected;
    for (int round = 0; round < 2; ++round) {
        for (int n = 0; n < kClasses; ++n) {
            numbered[static_cast<std::size_t>(n)]->Invoke("Ping", 0);
            expected.push_back(n);
        }
        Step();
    }
    EXPECT_EQ(numberedPings, expected);
}

// Past the pool's first slab: slots freed by cancelling and by running are all taken again.
TEST_F(InvokeTest, ManyPendingCallsRunOnceEachAfterCancellingSome) {
    Echo& echo = Add<Echo>(Object("E"));
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 1500; ++i) {
            caller->Invoke("Pong", 0);
            echo.Invoke("Ping", 0);
        }
        caller->CancelInvoke("Pong");
        EXPECT_EQ(engine->invokes().pendingCount(), 1500u);
        Step();
        EXPECT_EQ(engine->invokes().pendingCount(), 0u);
    }
    EXPECT_EQ(echo.pings, 3000);
    EXPECT_TRUE(caller->calls.empty());
}
