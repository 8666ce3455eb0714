// Starting tweens from the warm pool and running frames of them allocates nothing.
#include "support/AllocationCounter.h"
#include "support/EngineFixture.h"

#include "platform/Image.h"
#include "platform/Tween.h"

namespace {
// Runs the same batch of tweens twice and counts allocations only the second time, when the pool
// has already grown. A batch starts four tweens of 0.5 s per object, so 100 objects give 400, and
// only the move reports its completion. Both lists must be equally long, as one index serves them
// both.
void StartBatch(std::vector<GameObject*>& objects, std::vector<Image*>& images, int* completions) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        Tweens::LocalMove(objects[i]->transform(), {1, 2, 3}, 0.5f).OnComplete([completions] { ++*completions; });
        Tweens::LocalRotate(objects[i]->transform(), {0, 90, 0}, 0.5f).SetEase(Ease::InOutQuad);
        Tweens::Fill(*images[i], 1, 0.5f).SetUpdate(true).OnUpdate([] {});
        Tweens::ShakePosition(objects[i]->transform(), 0.5f);
    }
}

TEST_F(EngineFixture, StartingPooledTweensAndRunningThemAllocatesNothing) {
    SKIP_WITHOUT_ALLOCATION_COUNTER();
    std::vector<GameObject*> objects;
    std::vector<Image*> images;
    for (int i = 0; i < 100; ++i) {
        objects.push_back(&Object("Tweened"));
        images.push_back(&Add<Image>(*objects.back()));
    }
    int completions = 0;
    StartBatch(objects, images, &completions);  // warm-up: the pool and the shake paths grow
    // 40 frames last about 0.67 s, longer than the 0.5 s tweens, so the batch ends before counting
    // starts.
    Step(40);
    ASSERT_EQ(completions, 100);

    AllocationCounter::Start();
    StartBatch(objects, images, &completions);
    Tweens::Scale(objects[0]->transform(), 0.9f, 0.7f).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
    Step(40);
    EXPECT_EQ(AllocationCounter::Stop(), 0);
    EXPECT_EQ(completions, 200);
    // The endless yoyo scale is the one left.
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}
}  // namespace
