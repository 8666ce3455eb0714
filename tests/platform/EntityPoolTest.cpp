#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <set>
#include <vector>

#include "platform/Collider.h"
#include "platform/EntityPool.h"
#include "support/EngineFixture.h"

namespace {
// Live blocks never overlap, whatever mix of sizes is made and freed, and each keeps what was
// written into it until it is freed.
TEST(EntityPoolTest, LiveBlocksOfMixedSizesNeverOverlap) {
    const std::size_t sizes[] = {1, 16, 17, 48, 200, 1024, 1025, 4096};
    struct Live {
        unsigned char* block;
        std::size_t size;
        unsigned char mark;
    };
    std::vector<Live> live;
    unsigned char mark = 1;
    for (int round = 0; round < 3; ++round) {
        for (std::size_t size : sizes)
            for (int copy = 0; copy < 40; ++copy) {
                auto* block = static_cast<unsigned char*>(entity_pool::Allocate(size));
                std::memset(block, mark, size);
                live.push_back({block, size, mark++});
            }
        // Free every other block, so the next round reuses holes among live blocks.
        std::vector<Live> kept;
        for (std::size_t i = 0; i < live.size(); ++i) {
            if (i % 2 == 0) kept.push_back(live[i]);
            else entity_pool::Free(live[i].block, live[i].size);
        }
        live = kept;
    }
    for (const Live& entry : live)
        for (std::size_t i = 0; i < entry.size; ++i) ASSERT_EQ(entry.block[i], entry.mark) << entry.size;
    std::set<std::pair<std::uintptr_t, std::uintptr_t>> spans;
    for (const Live& entry : live) {
        const auto begin = reinterpret_cast<std::uintptr_t>(entry.block);
        auto next = spans.lower_bound({begin, 0});
        if (next != spans.end()) {
            EXPECT_LE(begin + entry.size, next->first);
        }
        if (next != spans.begin()) {
            EXPECT_LE(std::prev(next)->second, begin);
        }
        spans.insert({begin, begin + entry.size});
    }
    for (const Live& entry : live) entity_pool::Free(entry.block, entry.size);
}

class EntityPoolEngineTest : public EngineFixture {};

// Scripts made one after another sit side by side, so the update phase walks memory in order.
TEST_F(EntityPoolEngineTest, ComponentsOfOneClassMadeInTurnAreContiguous) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer build gives each entity its own allocation";
#else
    std::vector<const char*> colliders;
    for (int i = 0; i < 8; ++i)
        colliders.push_back(reinterpret_cast<const char*>(&Object("Crate").AddComponent<BoxCollider>()));
    for (std::size_t i = 1; i < colliders.size(); ++i)
        EXPECT_EQ(colliders[i] - colliders[i - 1], colliders[1] - colliders[0]) << "entity " << i;
    EXPECT_LT(colliders[1] - colliders[0], 2 * static_cast<std::ptrdiff_t>(sizeof(BoxCollider)));
#endif
}
}  // namespace
