// Tween values at chosen frames (headless frames are 1/60 s), timing rules, loops and lifetimes.
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "support/EngineFixture.h"

#include "platform/Image.h"
#include "platform/Time.h"
#include "platform/Tween.h"

namespace {
// Length of one Step in seconds. For a one-second tween it is also the progress after the first
// frame, so the default out-quad ease, u * (2 - u), gives kFrame * (2 - kFrame) there.
constexpr float kFrame = 1.0f / 60.0f;

// One point on an ease curve: progress u goes in and the eased share of the way is expected out.
// For the flash eases the overshoot field is read as the number of legs, so the usual 1.70158 is
// cut to 1.
struct EaseCase {
    Ease ease;
    float overshoot;
    float u;
    float expected;
};

TEST(TweenEase, CurvesAtChosenPoints) {
    // On an even flash leg the value is 1 minus the eased progress of that leg. With 2 legs and u
    // 0.75 the second leg is half done, so OutFlash gives 1 - 0.75 = 0.25 and InFlash 1 - 0.25 =
    // 0.75. With 3.9 cut to 3, u 1/6 is half of the first leg and InFlash gives 0.25. The last two
    // rows show u held to the range 0 to 1.
    const EaseCase cases[] = {
        {Ease::Linear, 1.70158f, 0.25f, 0.25f},   {Ease::InQuad, 1.70158f, 0.5f, 0.25f},
        {Ease::OutQuad, 1.70158f, 0.25f, 0.4375f}, {Ease::Unset, 1.70158f, 0.5f, 0.75f},
        {Ease::InOutQuad, 1.70158f, 0.25f, 0.125f}, {Ease::InOutQuad, 1.70158f, 0.75f, 0.875f},
        // Flash eases with the default count (1) are the quad curves and linear.
        {Ease::InFlash, 1.70158f, 0.5f, 0.25f},   {Ease::OutFlash, 1.70158f, 0.25f, 0.4375f},
        {Ease::Flash, 1.70158f, 0.3f, 0.3f},
        // Two legs: out and back, ending at the start.
        {Ease::Flash, 2, 0.25f, 0.5f},            {Ease::Flash, 2, 0.75f, 0.5f},
        {Ease::Flash, 2, 1, 0},                   {Ease::InFlash, 2, 0.25f, 0.25f},
        {Ease::InFlash, 2, 0.75f, 0.75f},         {Ease::OutFlash, 2, 0.75f, 0.25f},
        // Three legs end at the end value; the count is cut to an integer.
        {Ease::InFlash, 3.9f, 1.0f / 6.0f, 0.25f}, {Ease::OutFlash, 3, 1, 1},
        {Ease::OutQuad, 1.70158f, 1.5f, 1},       {Ease::Linear, 1.70158f, -1, 0},
    };
    for (const EaseCase& c : cases)
        EXPECT_NEAR(Tweens::Evaluate(c.ease, c.u, c.overshoot), c.expected, 1e-5)
            << "ease " << static_cast<int>(c.ease) << " count " << c.overshoot << " at " << c.u;
}

class TweenFixture : public EngineFixture {
protected:
    // Makes an object at the given local position. Tests that call MakeEngine again must make new
    // objects afterwards, as the case loops below do.
    GameObject& Thing(Vector3 position = {}) {
        GameObject& object = Object("Thing");
        object.transform().SetLocalPosition(position);
        return object;
    }
    // The colour is pure red, so red plus green stays 1 for as long as a fade changes nothing but
    // alpha.
    Image& Picture(float alpha, float fill) {
        Image& image = Add<Image>(Object("Picture"));
        image.SetColor({1, 0, 0, alpha});
        image.SetFillAmount(fill);
        return image;
    }
};

// Start sets one tween going, and read takes a single number from its target once the given number
// of frames has run.
struct TargetCase {
    const char* name;
    std::function<void(GameObject&, Image&)> start;
    std::function<float(GameObject&, Image&)> read;
    int frame;
    float expected;
};

// The tweens with a length last one second, so progress is frame / 60. Half way, out-quad gives
// 0.75 and the move reads 6 * 0.75 = 4.5; in-quad gives 0.25 and the z scale reads 1 + 5 * 0.25 =
// 2.25. The fill end of 2.5 is cut to 1 before easing, so half way reads 0.5 and not 1.
TEST_F(TweenFixture, EachTargetAtChosenFrames) {
    const auto x = [](GameObject& o, Image&) { return o.transform().localPosition().x; };
    const TargetCase cases[] = {
        {"move, default ease, first frame", [](GameObject& o, Image&) { Tweens::LocalMove(o.transform(), {6, 0, 0}, 1); },
         x, 1, 6 * kFrame * (2 - kFrame)},
        {"move of no length lands at once", [](GameObject& o, Image&) { Tweens::LocalMove(o.transform(), {6, 0, 0}, 0); },
         x, 1, 6},
        {"move, default ease, half way", [](GameObject& o, Image&) { Tweens::LocalMove(o.transform(), {6, 0, 0}, 1); }, x,
         30, 4.5f},
        {"uniform scale, linear",
         [](GameObject& o, Image&) { Tweens::Scale(o.transform(), 3.0f, 1).SetEase(Ease::Linear); },
         [](GameObject& o, Image&) { return o.transform().localScale().y; }, 15, 1.5f},
        {"three-axis scale, in-quad",
         [](GameObject& o, Image&) { Tweens::Scale(o.transform(), Vector3{2, 4, 6}, 1).SetEase(Ease::InQuad); },
         [](GameObject& o, Image&) { return o.transform().localScale().z; }, 30, 2.25f},
        {"rotate the short way through 0",
         [](GameObject& o, Image&) {
             // From 350 to 10 the short way is 20 degrees up through 360, so a quarter of it reads
             // 355. The long way would read 265.
             o.transform().SetLocalEulerAngles({0, 350, 0});
             Tweens::LocalRotate(o.transform(), {0, 10, 0}, 1).SetEase(Ease::Linear);
         },
         [](GameObject& o, Image&) { return o.transform().localEulerAngles().y; }, 15, 355},
        {"rotate the short way backwards",
         [](GameObject& o, Image&) { Tweens::LocalRotate(o.transform(), {270, 0, 0}, 1).SetEase(Ease::Linear); },
         [](GameObject& o, Image&) { return o.transform().localEulerAngles().x; }, 30, 315},
        {"rotate ends on the end angle",
         [](GameObject& o, Image&) { Tweens::LocalRotate(o.transform(), {0, 0, -30}, 1); },
         [](GameObject& o, Image&) { return o.transform().localEulerAngles().z; }, 60, 330},
        {"fade, in-out-quad", [](GameObject&, Image& i) { Tweens::Fade(i, 1, 1).SetEase(Ease::InOutQuad); },
         [](GameObject&, Image& i) { return i.alpha(); }, 15, 0.125f},
        {"fade leaves the colour", [](GameObject&, Image& i) { Tweens::Fade(i, 1, 1); },
         [](GameObject&, Image& i) { return i.color().r + i.color().g; }, 30, 1},
        {"fill, two flashes, out", [](GameObject&, Image& i) { Tweens::Fill(i, 1, 1).SetEase(Ease::Flash, 2); },
         [](GameObject&, Image& i) { return i.fillAmount(); }, 15, 0.5f},
        {"fill, two flashes, back at the start",
         [](GameObject&, Image& i) { Tweens::Fill(i, 1, 1).SetEase(Ease::Flash, 2); },
         [](GameObject&, Image& i) { return i.fillAmount(); }, 60, 0},
        {"fill end kept in [0, 1]", [](GameObject&, Image& i) { Tweens::Fill(i, 2.5f, 1).SetEase(Ease::Linear); },
         [](GameObject&, Image& i) { return i.fillAmount(); }, 30, 0.5f},
    };
    for (const TargetCase& c : cases) {
        // A new engine for each case keeps tweens and elapsed time of the previous case out of
        // this one.
        MakeEngine();
        GameObject& object = Thing();
        Image& image = Picture(0, 0);
        c.start(object, image);
        Step(c.frame);
        EXPECT_NEAR(c.read(object, image), c.expected, 2e-3) << c.name;
    }
}

TEST_F(TweenFixture, StartValueIsReadAtTheFirstUpdate) {
    GameObject& object = Thing();
    Tweens::LocalMove(object.transform(), {6, 0, 0}, 1).SetEase(Ease::Linear);
    // Moved after the tween was made but before its first update. Half way from 3 to 6 is 4.5; a
    // start taken at creation would give 3.
    object.transform().SetLocalPosition({3, 0, 0});
    Step(30);
    EXPECT_NEAR(object.transform().localPosition().x, 4.5f, 1e-4);
}

// Starts a tween either in Update (before the tween phase) or in a routine (after it).
class Starter : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    // The function-local static is built once, on first use, so each instance and the class itself
    // share one type object.
    static const ComponentType& StaticType() {
        static const ComponentType type = ComponentType::Of<Starter>("Starter");
        return type;
    }
    // Must be set before the component's Start runs, since Start reads it once. The test sets it
    // right after adding the component, before the first Step.
    bool fromRoutine = false;
    int startedFrame = -1;
    void Start() override {
        if (fromRoutine) StartRoutine(Later());
    }
    void Update() override {
        // The frame number is still -1 until Begin has run, which keeps later updates from
        // starting a second tween.
        if (!fromRoutine && startedFrame < 0) Begin();
    }
    Routine Later() {
        // The routine is started in Start during frame 1 and resumes in frame 2, after that
        // frame's tween phase has already passed.
        co_await NextFrame();
        Begin();
    }
    // Moves linearly from x 0 to 1 in one second, so x equals the time the tween has run and one
    // update reads kFrame.
    void Begin() {
        startedFrame = Time::frameCount();
        Tweens::LocalMove(transform(), {1, 0, 0}, 1).SetEase(Ease::Linear);
    }
};

TEST_F(TweenFixture, TweenMadeBeforeTheTweenPhaseUpdatesThatFrameOneMadeAfterWaits) {
    Starter& early = Add<Starter>(Thing());
    Starter& late = Add<Starter>(Thing());
    late.fromRoutine = true;
    Step(1);
    EXPECT_EQ(early.startedFrame, 1);
    EXPECT_NEAR(early.transform().localPosition().x, kFrame, 1e-6);
    Step(1);
    EXPECT_EQ(late.startedFrame, 2);
    // The tween was made in frame 2, after the tween phase, so it has not moved yet. Its first
    // update comes in frame 3 and counts a single frame.
    EXPECT_EQ(late.transform().localPosition().x, 0);
    Step(1);
    EXPECT_NEAR(late.transform().localPosition().x, kFrame, 1e-6);
}

TEST_F(TweenFixture, YoyoLegsPlayTheForwardLegBackwardsAndNeverComplete) {
    GameObject& object = Thing();
    int completions = 0;
    // A leg of 0.6 s is 36 frames, so 9 frames are a quarter of it. On the way back a quarter
    // means the forward curve at 0.75, which is 0.9375, leaving a scale of 0.0625. Easing the
    // return leg afresh would give 0.4375 instead.
    Tweens::Scale(object.transform(), 0.0f, 0.6f).SetLoops(-1, LoopType::Yoyo).OnComplete([&completions] { ++completions; });
    const auto scale = [&] { return object.transform().localScale().x; };
    Step(9);
    EXPECT_NEAR(scale(), 1 - 0.4375f, 1e-4);  // out-quad at a quarter
    Step(27);
    EXPECT_NEAR(scale(), 0, 1e-4);
    Step(9);
    EXPECT_NEAR(scale(), 0.0625f, 1e-4);  // the way back leaves slowly
    Step(27);
    EXPECT_NEAR(scale(), 1, 1e-4);
    Step(9);
    EXPECT_NEAR(scale(), 1 - 0.4375f, 1e-4);
    Step(600);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(TweenFixture, RestartLoopsCompleteAfterTheirLastLeg) {
    GameObject& object = Thing();
    int completions = 0;
    Tweens::LocalMove(object.transform(), {1, 0, 0}, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(3)
        .OnComplete([&completions] { ++completions; });
    // Three legs of 30 frames end at frame 90. Frame 45 is the middle of the second leg, frame 89
    // is still running, and frame 90 completes once, with the object left at the end value.
    Step(45);  // half way through the second leg
    EXPECT_NEAR(object.transform().localPosition().x, 0.5f, 1e-4);
    Step(44);
    EXPECT_EQ(completions, 0);
    Step(1);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(object.transform().localPosition().x, 1, 1e-6);
}

TEST_F(TweenFixture, RealTimeTweensRunAtTimeScaleZeroAndGameTimeOnesDoNotUpdate) {
    GameObject& game = Thing();
    GameObject& real = Thing();
    int gameUpdates = 0;
    Tweens::LocalMove(game.transform(), {1, 0, 0}, 1).OnUpdate([&gameUpdates] { ++gameUpdates; });
    Tweens::LocalMove(real.transform(), {1, 0, 0}, 1).SetEase(Ease::Linear).SetUpdate(true);
    engine->SetTimeScale(0);
    Step(30);
    EXPECT_EQ(game.transform().localPosition().x, 0);
    EXPECT_EQ(gameUpdates, 0);
    EXPECT_NEAR(real.transform().localPosition().x, 0.5f, 1e-4);
    // The 30 frozen frames are not made up for: the first update afterwards advances the game-time
    // tween by a single frame.
    engine->SetTimeScale(1);
    Step(1);
    EXPECT_EQ(gameUpdates, 1);
    EXPECT_NEAR(game.transform().localPosition().x, kFrame * (2 - kFrame), 1e-5);
}

TEST_F(TweenFixture, TwoTweensOnOnePropertyBothRunAndTheNewerWritesLast) {
    GameObject& object = Thing();
    Tweens::LocalMove(object.transform(), {10, 0, 0}, 1).SetEase(Ease::Linear);
    Tweens::LocalMove(object.transform(), {-10, 0, 0}, 1).SetEase(Ease::Linear);
    // Both tweens run in creation order. The older one writes 10 / 60 = 0.1667; the newer one
    // takes that as its start and moves a sixtieth of the way to -10, which gives about -0.0028.
    Step(1);
    // The newer one read its start after the older one had written.
    const float older = 10 * kFrame;
    EXPECT_NEAR(object.transform().localPosition().x, older + (-10 - older) * kFrame, 1e-5);
    EXPECT_EQ(Tweens::ActiveCount(), 2);
    Step(59);
    EXPECT_NEAR(object.transform().localPosition().x, -10, 1e-4);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenFixture, CompletionStartsTheNextTweenWhichFirstUpdatesNextFrame) {
    GameObject& first = Thing();
    GameObject& second = Thing();
    int updates = 0;
    // The completion callback keeps this pointer by value, so it doesn't depend on the local
    // variable when it runs.
    GameObject* next = &second;
    Tweens::Scale(first.transform(), 2.0f, 0.2f)
        .SetUpdate(true)
        .OnUpdate([&updates] { ++updates; })
        .OnComplete([next] { Tweens::Scale(next->transform(), 2.0f, 0.2f).SetEase(Ease::Linear).SetUpdate(true); });
    // 0.2 s is 12 frames. The follow-up tween is made inside the completion in frame 12 and
    // counted at once, but it first moves in frame 13, by a twelfth of its way.
    Step(12);
    EXPECT_EQ(updates, 12);  // every frame, the last one included
    EXPECT_NEAR(first.transform().localScale().x, 2, 1e-6);
    EXPECT_EQ(second.transform().localScale().x, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    Step(1);
    EXPECT_NEAR(second.transform().localScale().x, 1 + kFrame / 0.2f, 1e-5);
}

TEST_F(TweenFixture, TweenWhoseTargetDiesIsDroppedWithoutItsCompletion) {
    GameObject& object = Thing();
    Image& image = Picture(0, 0);
    int completions = 0;
    Tweens::LocalMove(object.transform(), {1, 0, 0}, 1).OnComplete([&completions] { ++completions; });
    Tweens::Fade(image, 1, 1).OnComplete([&completions] { ++completions; });
    Step(10);
    // One target is a whole object and the other a single component. The 100 steps that follow go
    // well beyond frame 60, where both completions would have come.
    Behaviour::Destroy(object);
    Behaviour::Destroy(image);
    Step(100);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_TRUE(Messages(LogLevel::Error).empty());
}

// Frozen tweens skip their updates; a target destroyed meanwhile is still noticed when time runs again.
TEST_F(TweenFixture, TweenWhoseTargetDiesWhileFrozenIsDroppedWhenTimeRunsAgain) {
    GameObject& object = Thing();
    GameObject& other = Thing();
    int completions = 0;
    Tweens::LocalMove(object.transform(), {1, 0, 0}, 1).OnComplete([&completions] { ++completions; });
    // A neighbour on a living target: it has to finish normally while the tween next to it is
    // dropped.
    Tweens::LocalMove(other.transform(), {1, 0, 0}, 0.5f);
    Step(5);
    engine->SetTimeScale(0);
    // This frame runs with time already frozen, so the object is destroyed while its tween is
    // skipping updates.
    Step();
    Behaviour::Destroy(object);
    Step(3);
    engine->SetTimeScale(1);
    Step(100);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_NEAR(other.transform().localPosition().x, 1, 1e-6);
}

TEST_F(TweenFixture, HandleKillsAndQueries) {
    GameObject& object = Thing();
    int completions = 0;
    // Killing without an argument leaves the target where it is, here at 0.5. Calls on the dead
    // handle still chain but change nothing: if the callback set there had counted, the later
    // check for exactly 1 completion would fail.
    Tween stopped = Tweens::LocalMove(object.transform(), {1, 0, 0}, 1).SetEase(Ease::Linear);
    Step(30);
    EXPECT_TRUE(stopped.IsActive());
    EXPECT_NEAR(stopped.Elapsed(), 0.5f, 1e-5);
    stopped.Kill();
    EXPECT_FALSE(stopped);
    stopped.SetEase(Ease::InQuad).OnComplete([&completions] { ++completions; });  // ignored on a dead handle
    Step(30);
    EXPECT_NEAR(object.transform().localPosition().x, 0.5f, 1e-4);

    Tween finished = Tweens::Scale(object.transform(), 3.0f, 1).OnComplete([&completions] { ++completions; });
    // Passing true jumps to the end value and runs the completion before Kill returns, even though
    // this tween has not had a single update.
    finished.Kill(true);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(object.transform().localScale().x, 3, 1e-6);

    Tweens::LocalMove(object.transform(), {5, 0, 0}, 1);
    Tweens::Scale(object.transform(), 1.0f, 1);
    // Killing by target stops both the move and the scale on this transform and returns how many
    // there were.
    EXPECT_EQ(Tweens::Kill(object.transform()), 2);
    EXPECT_FALSE(Tween().IsActive());
}

TEST_F(TweenFixture, ShakeStaysWithinItsStrengthAndEndsWhereItBegan) {
    // Records the position after each of 120 frames, the full 2 s of the shake. The new engine
    // also restarts the random generator from its seed, which the comparison of two runs depends
    // on.
    const auto run = [this](std::vector<Vector3>& path) {
        MakeEngine();
        GameObject& camera = Thing({1, 2, 3});
        Tweens::ShakePosition(camera.transform(), 2, 1, 10, 90, true);
        for (int frame = 0; frame < 120; ++frame) {
            Step(1);
            path.push_back(camera.transform().localPosition());
        }
    };
    std::vector<Vector3> path;
    run(path);
    float furthest = 0;
    for (const Vector3& p : path) furthest = std::max(furthest, Vector3::Distance(p, {1, 2, 3}));
    // The lower bound shows that the camera really moved; the upper one allows a strength of 1
    // plus a little rounding. The return to the start is compared exactly.
    EXPECT_GT(furthest, 0.3f);
    EXPECT_LE(furthest, 1.0001f);
    EXPECT_EQ(path.back(), (Vector3{1, 2, 3}));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // The engine's seeded generator makes the same shake every run.
    std::vector<Vector3> again;
    run(again);
    EXPECT_EQ(path, again);
}
// Tweens of several kinds and eases on one property: runs of one kind and ease must not reorder
// them, whether an ease changes after newer tweens were made, inside the phase, or tweens between
// them finish.
TEST_F(TweenFixture, MixedKindsAndEasesKeepCreationOrder) {
    GameObject& object = Thing();
    GameObject& other = Thing();
    GameObject& shaken = Thing();
    Image& image = Picture(0, 0);
    std::vector<int> order;
    // Builds a callback that appends its number to the shared list. The number is copied, since
    // the parameter is gone by the time the callback runs.
    const auto note = [&order](int id) { return [&order, id] { order.push_back(id); }; };
    // Declared ahead of the tween it will hold, because the callback of number 5 refers to it. It
    // is assigned before the first Step, so the callback never runs with it empty.
    Tween later;
    Tween older = Tweens::LocalMove(object.transform(), {10, 0, 0}, 1).SetEase(Ease::Linear).OnUpdate(note(1));
    Tween fade = Tweens::Fade(image, 1, 1).OnUpdate(note(2));
    Tweens::ShakePosition(shaken.transform(), 1).OnUpdate(note(3));
    Tweens::Scale(object.transform(), 2.0f, 1).SetEase(Ease::InOutQuad).OnUpdate(note(4));
    int calls = 0;
    Tweens::LocalMove(object.transform(), {-10, 0, 0}, 1).SetEase(Ease::Linear).OnUpdate([&] {
        order.push_back(5);
        // Inside the second phase, on the next tween of the same kind and ease, not yet updated then.
        if (++calls == 2) later.SetEase(Ease::InQuad);
    });
    later = Tweens::LocalMove(other.transform(), {0, 10, 0}, 1).SetEase(Ease::Linear);
    // From the first frame the oldest tween uses in-quad and writes 10 / 3600 = 0.0028. Number 5
    // reads its start from there, which holds only if changing the ease does not move the older
    // tween behind it.
    older.SetEase(Ease::InQuad);  // no longer the newest: it changes ease where it stands
    Step(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
    const float first = 10 * kFrame * kFrame;  // the older one, now in-quad; the newer starts there
    EXPECT_NEAR(object.transform().localPosition().x, first + (-10 - first) * kFrame, 1e-6);
    EXPECT_NEAR(other.transform().localPosition().y, 10 * kFrame, 1e-6);

    fade.Kill();
    order.clear();
    Step(1);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 4, 5}));
    EXPECT_NEAR(object.transform().localPosition().x, first + (-10 - first) * 2 * kFrame, 1e-6);
    // The ease was switched inside this frame before the tween's own turn, so it already applies:
    // 10 * (2/60)^2 = 0.011, where linear would give 0.333.
    EXPECT_NEAR(other.transform().localPosition().y, 10 * (2 * kFrame) * (2 * kFrame), 1e-6);
}

// Tweens killed between frames or inside the phase stop where they are; the tweens around them, in
// the same run or the next, keep writing their own targets.
TEST_F(TweenFixture, KilledTweensStopAndTheRestKeepTheirWay) {
    GameObject& plain = Thing();
    GameObject& calling = Thing();
    GameObject& victim = Thing();
    Image& kept = Picture(0, 0);
    Image& stopped = Picture(0, 0);
    Tween killedInPhase;
    int calls = 0;
    Tweens::Fill(kept, 1, 1).SetEase(Ease::Linear);
    Tween killed = Tweens::Fill(stopped, 1, 1).SetEase(Ease::Linear);
    Tweens::LocalMove(plain.transform(), {1, 0, 0}, 1).SetEase(Ease::Linear);
    // This tween was made before the victim's, so in the second frame its callback kills the other
    // one before it gets its turn. The victim therefore stays at one frame's progress.
    Tweens::LocalMove(calling.transform(), {1, 0, 0}, 1).SetEase(Ease::Linear).OnUpdate([&] {
        if (++calls == 2) killedInPhase.Kill();
    });
    killedInPhase = Tweens::LocalMove(victim.transform(), {1, 0, 0}, 1).SetEase(Ease::Linear);
    Step(1);
    // Killed between two steps, so this fill keeps the value from its only update, 1/60.
    killed.Kill();
    Step(1);
    EXPECT_NEAR(kept.fillAmount(), 2 * kFrame, 1e-6);
    EXPECT_NEAR(stopped.fillAmount(), kFrame, 1e-6);
    EXPECT_NEAR(plain.transform().localPosition().x, 2 * kFrame, 1e-6);
    EXPECT_NEAR(calling.transform().localPosition().x, 2 * kFrame, 1e-6);
    EXPECT_NEAR(victim.transform().localPosition().x, kFrame, 1e-6);
    // The moves must not write a neighbouring property of the same transform, so the scale has to
    // be untouched.
    EXPECT_EQ(plain.transform().localScale(), Vector3::one());
    // Five tweens were made and two killed, which leaves kept, plain and calling. They end
    // together at frame 60, after the 58 further steps.
    EXPECT_EQ(Tweens::ActiveCount(), 3);
    Step(58);
    EXPECT_NEAR(plain.transform().localPosition().x, 1, 1e-6);
    EXPECT_NEAR(kept.fillAmount(), 1, 1e-6);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// Unlike TargetCase, start returns the tween, so the test can attach a callback to one of two
// equal tweens. Cases that leave out timeScale run at 1.
struct SameWayCase {
    const char* name;
    std::function<Tween(GameObject&, Image&)> start;
    std::function<float(GameObject&, Image&)> read;
    float timeScale = 1;
};

// A tween with an update callback takes the general way every frame, one without takes its run's short
// way while it can: both must give the same values bit for bit, at leg ends and completions included.
TEST_F(TweenFixture, AnUpdateCallbackLeavesEveryValueAsItWas) {
    // The cases run for 150 frames, long enough to pass leg ends. A 0.1 s fade restarts every 6
    // frames, the three 0.7 s moves complete at frame 126, and the game-time move at half speed
    // takes 120 frames for its first leg.
    const auto x = [](GameObject& o, Image&) { return o.transform().localPosition().x; };
    const SameWayCase cases[] = {
        {"move, out-quad, restart loops",
         [](GameObject& o, Image&) { return Tweens::LocalMove(o.transform(), {3, 1, 2}, 0.7f).SetLoops(3); }, x},
        {"move, linear, endless yoyo of a third of a second",
         [](GameObject& o, Image&) {
             return Tweens::LocalMove(o.transform(), {-2, 0, 5}, 1.0f / 3).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
         },
         x},
        {"move, in-quad, half a second",
         [](GameObject& o, Image&) { return Tweens::LocalMove(o.transform(), {1, 2, 3}, 0.5f).SetEase(Ease::InQuad); }, x},
        {"scale, in-out-quad, yoyo",
         [](GameObject& o, Image&) {
             return Tweens::Scale(o.transform(), 0.25f, 0.3f).SetEase(Ease::InOutQuad).SetLoops(4, LoopType::Yoyo);
         },
         [](GameObject& o, Image&) { return o.transform().localScale().z; }},
        {"rotate, linear, a quarter second",
         [](GameObject& o, Image&) { return Tweens::LocalRotate(o.transform(), {0, 120, 30}, 0.25f).SetEase(Ease::Linear); },
         [](GameObject& o, Image&) { return o.transform().localEulerAngles().y; }},
        {"fade, linear, endless restarts",
         [](GameObject&, Image& i) { return Tweens::Fade(i, 1, 0.1f).SetEase(Ease::Linear).SetLoops(-1); },
         [](GameObject&, Image& i) { return i.alpha(); }},
        {"fill, out-quad, yoyo",
         [](GameObject&, Image& i) { return Tweens::Fill(i, 0.9f, 0.45f).SetLoops(5, LoopType::Yoyo); },
         [](GameObject&, Image& i) { return i.fillAmount(); }},
        {"move on real time, game at half speed",
         [](GameObject& o, Image&) { return Tweens::LocalMove(o.transform(), {4, 0, 0}, 2).SetUpdate(true); }, x, 0.5f},
        {"move on game time at half speed",
         [](GameObject& o, Image&) { return Tweens::LocalMove(o.transform(), {4, 0, 0}, 1).SetLoops(2); }, x, 0.5f},
    };
    for (const SameWayCase& c : cases) {
        MakeEngine();
        GameObject& plainObject = Thing();
        GameObject& calledObject = Thing();
        // Starting from values other than zero makes the start value take part in each result.
        Image& plainImage = Picture(0.2f, 0.1f);
        Image& calledImage = Picture(0.2f, 0.1f);
        c.start(plainObject, plainImage);
        // The callback is empty because its presence alone decides which way the tween is updated.
        c.start(calledObject, calledImage).OnUpdate([] {});
        engine->SetTimeScale(c.timeScale);
        for (int frame = 1; frame <= 150; ++frame) {
            Step(1);
            const float plain = c.read(plainObject, plainImage);
            const float called = c.read(calledObject, calledImage);
            // The comparison is exact, with no tolerance. Stopping at the first difference gives
            // one failure for the case instead of one for each later frame.
            if (plain != called) {
                ADD_FAILURE() << c.name << ": frame " << frame << " gives " << plain << " without a callback, " << called
                              << " with one";
                break;
            }
        }
    }
    // Durations of whole frames put leg ends right on frame ends, where rounding decides the leg.
    MakeEngine();
    std::vector<std::pair<GameObject*, GameObject*>> pairs;
    // Forty pairs have legs of 1 to 40 frames. Summed frame times and the float duration round
    // differently, so a leg end may fall just before or just after a frame end, and both ways of
    // updating must decide alike.
    for (int frames = 1; frames <= 40; ++frames) {
        GameObject& plain = Thing();
        GameObject& called = Thing();
        const float duration = static_cast<float>(frames) / 60;
        Tweens::LocalMove(plain.transform(), {1, 0, 0}, duration).SetEase(Ease::Linear).SetLoops(3);
        Tweens::LocalMove(called.transform(), {1, 0, 0}, duration).SetEase(Ease::Linear).SetLoops(3).OnUpdate([] {});
        pairs.emplace_back(&plain, &called);
    }
    // The longest pair takes 3 * 40 = 120 frames, so the last pass also compares positions after
    // every tween has completed.
    for (int frame = 1; frame <= 121; ++frame) {
        Step(1);
        for (std::size_t k = 0; k < pairs.size(); ++k)
            ASSERT_EQ(pairs[k].first->transform().localPosition().x, pairs[k].second->transform().localPosition().x)
                << k + 1 << " frames long, at frame " << frame;
    }
}
}  // namespace
