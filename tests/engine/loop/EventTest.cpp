/*
 * Fires an event that has both bound component methods and added functions, and checks the order
 * in which they run. They append to one shared list. The event is then fired again after one bound
 * object has been destroyed.
 */
#include "support/EngineFixture.h"

#include "platform/EditableEvent.h"

namespace {
// Bound methods are found by name and can't capture a variable, so they reach the test's list
// through this pointer. It must be set before the event is invoked and refers to a local of the
// test.
std::vector<std::string>* g_order = nullptr;

class Listener : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        static const ComponentType type = ComponentType::Of<Listener>("Listener")
                                              .Method<&Listener::Hear>("Hear")
                                              .Method<&Listener::HearNumber>("HearNumber")
                                              .Method<&Listener::Fail>("Fail");
        return type;
    }
    SceneObject Missing;
    void Hear() { g_order->push_back("bound:" + gameObject().name()); }
    void HearNumber(int n) { g_order->push_back("number:" + std::to_string(n)); }
    // `Missing` is never assigned, so using it fails. The event must log that and go on.
    void Fail() { Missing->SetActive(true); }
};
}  // namespace

TEST_F(EngineFixture, EventRunsBoundListenersFirstThenScriptListenersAndSurvivesAFailure) {
    std::vector<std::string> order;
    g_order = &order;
    Listener& a = Add<Listener>(Object("A"));
    Listener& b = Add<Listener>(Object("B"));
    EditableEvent event;
    event.AddListener([&order] { order.push_back("script:1"); });
    event.Bind(b, *Listener::StaticType().FindMethod("Hear"));
    event.Bind(a, *Listener::StaticType().FindMethod("Fail"));
    MethodArgument seven;
    seven.kind = ArgumentKind::Int;
    seven.i = 7;
    event.Bind(a, *Listener::StaticType().FindMethod("HearNumber"), seven);
    event.AddListener([&order] { order.push_back("script:2"); });
    event.Invoke();
    // Bound methods keep their binding order, B before A, and run ahead of "script:1" although
    // that was added first. Fail leaves no entry.
    EXPECT_EQ(order, (std::vector<std::string>{"bound:B", "number:7", "script:1", "script:2"}));
    EXPECT_TRUE(Logged("Listener.Fail", LogLevel::Error));

    order.clear();
    Behaviour::Destroy(b.gameObject());
    // Gives the destruction a frame to take effect; after it, B's binding is skipped.
    Step();
    event.Invoke();
    EXPECT_EQ(order, (std::vector<std::string>{"number:7", "script:1", "script:2"}));
}
