// The content trigger that the later levels' exits are built from: who may set it off, and how often.
#include <gtest/gtest.h>

#include "platform/Collider.h"
#include "platform/TriggerEvent.h"
#include "support/EngineFixture.h"

// Calls OnTriggerEnter directly with colliders built here, so what fires depends on the tag and
// the once flag and not on a physics step.
class TriggerEventTest : public EngineFixture {
protected:
    BoxCollider& Body(const char* tag) {
        GameObject& object = Object(tag);
        object.SetTag(tag);
        return Add<BoxCollider>(object);
    }
};

TEST_F(TriggerEventTest, OnlyTheNamedTagSetsItOffAndOnlyOnceUnlessRearmable) {
    struct Case {
        const char* enterTag;
        bool once;
        int afterPlayerTwiceAndAnEnemy;
    };
    // The counts follow from the order player, player, enemy. "Player" without once fires for the
    // two player entries and skips the enemy, giving 2, while an empty tag accepts whoever comes,
    // giving 3. With "Enemy" and once, the two rejected player entries must not use up the single
    // shot, so the third call still fires.
    const Case cases[] = {{"Player", true, 1}, {"Player", false, 2}, {"", true, 1}, {"", false, 3}, {"Enemy", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("tag '") + c.enterTag + "' once " + (c.once ? "yes" : "no"));
        TriggerEvent& trigger = Add<TriggerEvent>(Object("Exit"));
        trigger.enterTag = c.enterTag;
        trigger.once = c.once;
        int fired = 0;
        trigger.onEnter.AddListener([&fired] { ++fired; });
        BoxCollider& player = Body("Player");
        BoxCollider& enemy = Body("Enemy");
        trigger.OnTriggerEnter(player);
        trigger.OnTriggerEnter(player);
        trigger.OnTriggerEnter(enemy);
        EXPECT_EQ(fired, c.afterPlayerTwiceAndAnEnemy);
    }
}
