// Tweens at 1k, 64k and 1M against tweeny (when installed) doing the same tweens on the same targets,
// against a structure-of-arrays floor that writes into plain arrays, and against the same floor writing
// into the same objects. Every tween is an endless yoyo of a long duration, so all stay active;
// reported per tween per frame.
#include <memory>
#include <vector>

#include "PeerTable.h"
#include "engine/loop/Engine.h"
#include "engine/services/TweenSystem.h"
#include "platform/Image.h"
#include "platform/Tween.h"

#if __has_include(<tweeny/tweeny.h>)
#include <tweeny/tweeny.h>
// Switches the tweeny cases and their registration together, so the program also builds without
// the library.
#define ESCAPE_HAS_TWEENY 1
#endif

namespace {
// In seconds. At 1/60 s a step, one pass takes 60 million steps, so the floors need no code for
// turning round or ending.
constexpr float kDuration = 1e6f;
constexpr double kStep = 1.0 / 60;

// The engine holds the objects and components; the vectors are plain pointers into them, valid
// only while the engine lives. Moving a World keeps them valid, because the Engine itself stays
// where it was allocated.
struct World {
    std::unique_ptr<Engine> engine;
    std::vector<GameObject*> objects;
    std::vector<Image*> images;
};

World MakeWorld(std::size_t count, bool images) {
    World world;
    world.engine = std::make_unique<Engine>();
    world.engine->logListeners.push_back([](const LogEntry&) {});
    world.objects.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        world.objects.push_back(&world.engine->CreateObject("T"));
        // When images are asked for, images[i] sits on objects[i], a pairing the mixed cases rely
        // on. Otherwise the vector stays empty.
        if (images) world.images.push_back(&world.objects.back()->AddComponent<Image>());
    }
    world.engine->RunFrame();
    return world;
}

// ---- escape --------------------------------------------------------------------------------------

void RunPhase(benchmark::State& state, World& world) {
    // The caller must have started its tweens already, so that the untimed frame below covers
    // their first update. Calling OnTweens directly then times the tween phase without the rest of
    // a frame.
    TweenSystem& tweens = TweenSystem::Of(*world.engine);
    world.engine->RunFrame();  // first updates read the start values
    for (auto _ : state) tweens.OnTweens(*world.engine);
    // The item count is the benchmark argument, not the number of objects, so each caller must
    // have started exactly that many tweens.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ProjectFloat(benchmark::State& state) {
    World world = MakeWorld(static_cast<std::size_t>(state.range(0)), true);
    for (Image* image : world.images) Tweens::Fill(*image, 1, kDuration).SetLoops(-1, LoopType::Yoyo);
    RunPhase(state, world);
}

void ProjectPosition(benchmark::State& state) {
    World world = MakeWorld(static_cast<std::size_t>(state.range(0)), false);
    for (GameObject* object : world.objects)
        Tweens::LocalMove(object->transform(), {1, 2, 3}, kDuration).SetLoops(-1, LoopType::Yoyo);
    RunPhase(state, world);
}

// Kinds taking turns, a move then a fill on each object: every run holds a single tween.
void ProjectMixed(benchmark::State& state) {
    // Half as many objects, two tweens on each: 64000 gives 32000 objects and 64000 tweens,
    // matching the item count in RunPhase. An odd argument would start one tween fewer than is
    // counted.
    World world = MakeWorld(static_cast<std::size_t>(state.range(0)) / 2, true);
    for (std::size_t i = 0; i < world.objects.size(); ++i) {
        Tweens::LocalMove(world.objects[i]->transform(), {1, 2, 3}, kDuration).SetLoops(-1, LoopType::Yoyo);
        Tweens::Fill(*world.images[i], 1, kDuration).SetLoops(-1, LoopType::Yoyo);
    }
    RunPhase(state, world);
}

// ---- tweeny, on the same targets -------------------------------------------------------------------

#ifdef ESCAPE_HAS_TWEENY
constexpr auto kTweenyMs = static_cast<std::int32_t>(kDuration * 1000);
// tweeny counts whole milliseconds, so 16.67 is cut to 16. The duration becomes 1,000,000,000 ms,
// which still fits a 32-bit integer, and takes 62.5 million steps to run through.
constexpr auto kTweenyStep = static_cast<std::int32_t>(kStep * 1000);

void TweenyFloat(benchmark::State& state) {
    World world = MakeWorld(static_cast<std::size_t>(state.range(0)), true);
    std::vector<tweeny::tween<float>> tweens;
    // tweeny's tweens are held by value, packed in one array, while the images they write to are
    // reached through a pointer each.
    tweens.reserve(world.images.size());
    for (Image* image : world.images)
        tweens.push_back(tweeny::from(image->fillAmount()).to(1.0f).during(kTweenyMs).via(tweeny::easing::quadraticOut));
    // step advances the tween by the given milliseconds and returns the new value, so one call
    // covers both the clock and the easing; the setter then writes it to the image.
    for (auto _ : state)
        for (std::size_t i = 0; i < tweens.size(); ++i) world.images[i]->SetFillAmount(tweens[i].step(kTweenyStep));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void TweenyPosition(benchmark::State& state) {
    World world = MakeWorld(static_cast<std::size_t>(state.range(0)), false);
    // One tween with three values shares a single clock across x, y and z, so a position counts as
    // one item, as it does on the other sides.
    std::vector<tweeny::tween<float, float, float>> tweens;
    tweens.reserve(world.objects.size());
    for (GameObject* object : world.objects) {
        const Vector3 p = object->transform().localPosition();
        tweens.push_back(tweeny::from(p.x, p.y, p.z).to(1.0f, 2.0f, 3.0f).during(kTweenyMs).via(tweeny::easing::quadraticOut));
    }
    for (auto _ : state)
        for (std::size_t i = 0; i < tweens.size(); ++i) {
            // The values come back in the order given to from: x, y, z.
            const auto& v = tweens[i].step(kTweenyStep);
            world.objects[i]->transform().SetLocalPosition({v[0], v[1], v[2]});
        }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
#endif

// ---- floors: structure of arrays, plain output arrays ----------------------------------------------

float OutQuad(float u) { return u * (2 - u); }

void FloorFloat(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    // The clock is a double because a float could not hold it: near 1,000,000 floats are 0.0625
    // apart, so adding 1/60 would round away and the tween would stand still.
    std::vector<double> elapsed(n, 0);
    // Every tween has its own start, end and rate although all are equal here, so the loop loads
    // them per item as it would for differing tweens. The rate is stored as 1 / duration, which
    // turns a division per step into a multiplication.
    std::vector<float> from(n, 0), to(n, 1), perSecond(n, 1 / kDuration), value(n);
    for (auto _ : state) {
        for (std::size_t i = 0; i < n; ++i) {
            elapsed[i] += kStep;
            // After 600 steps the clock is at 10 s and u is 0.00001.
            const float u = static_cast<float>(elapsed[i]) * perSecond[i];
            value[i] = from[i] + (to[i] - from[i]) * OutQuad(u);
        }
        // Makes the results count as used; otherwise the compiler could drop the stores and the
        // work behind them.
        benchmark::DoNotOptimize(value.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void FloorPosition(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<double> elapsed(n, 0);
    std::vector<float> perSecond(n, 1 / kDuration);
    // Each axis has its own arrays, so the loop walks plain float runs, a layout that suits vector
    // instructions.
    std::vector<float> fx(n, 0), fy(n, 0), fz(n, 0), tx(n, 1), ty(n, 2), tz(n, 3), x(n), y(n), z(n);
    for (auto _ : state) {
        for (std::size_t i = 0; i < n; ++i) {
            elapsed[i] += kStep;
            // Eased once and shared by the three axes. At half the duration e is 0.75 and the
            // position is (0.75, 1.5, 2.25).
            const float e = OutQuad(static_cast<float>(elapsed[i]) * perSecond[i]);
            x[i] = fx[i] + (tx[i] - fx[i]) * e;
            y[i] = fy[i] + (ty[i] - fy[i]) * e;
            z[i] = fz[i] + (tz[i] - fz[i]) * e;
        }
        benchmark::DoNotOptimize(x.data());
        benchmark::DoNotOptimize(y.data());
        benchmark::DoNotOptimize(z.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// ---- floors on the same objects: that state, the values written into the images and transforms -----
// What a hand-written loop pays for reaching the very targets the engine's tweens write, which sit one
// per object rather than packed in an array.

void ObjectsFloat(benchmark::State& state) {
    World world = MakeWorld(static_cast<std::size_t>(state.range(0)), true);
    const std::size_t n = world.images.size();
    std::vector<double> elapsed(n, 0);
    std::vector<float> from(n), to(n, 1), perSecond(n, 1 / kDuration);
    // Start values are read from the images once, before timing, so the timed loop only writes to
    // them.
    for (std::size_t i = 0; i < n; ++i) from[i] = world.images[i]->fillAmount();
    for (auto _ : state)
        for (std::size_t i = 0; i < n; ++i) {
            // The same arithmetic as FloorFloat; the difference between the two figures is the
            // cost of reaching each image and going through its setter.
            elapsed[i] += kStep;
            const float u = static_cast<float>(elapsed[i]) * perSecond[i];
            world.images[i]->SetFillAmount(from[i] + (to[i] - from[i]) * OutQuad(u));
        }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ObjectsPosition(benchmark::State& state) {
    World world = MakeWorld(static_cast<std::size_t>(state.range(0)), false);
    const std::size_t n = world.objects.size();
    std::vector<double> elapsed(n, 0);
    std::vector<float> perSecond(n, 1 / kDuration);
    std::vector<Vector3> from(n), to(n, {1, 2, 3});
    // As in ObjectsFloat, the starting positions are captured untimed, and the loop never reads a
    // transform back.
    for (std::size_t i = 0; i < n; ++i) from[i] = world.objects[i]->transform().localPosition();
    for (auto _ : state)
        for (std::size_t i = 0; i < n; ++i) {
            elapsed[i] += kStep;
            const float e = OutQuad(static_cast<float>(elapsed[i]) * perSecond[i]);
            // The three axes are blended as one Vector3 and written through SetLocalPosition, so
            // any work the setter does is part of the figure.
            world.objects[i]->transform().SetLocalPosition(from[i] + (to[i] - from[i]) * e);
        }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ObjectsMixed(benchmark::State& state) {
    World world = MakeWorld(static_cast<std::size_t>(state.range(0)) / 2, true);
    const std::size_t n = world.objects.size();
    // Two clocks per object, although they always agree: the move and the fill stand for two
    // independent tweens, each advancing and easing its own time.
    std::vector<double> moveElapsed(n, 0), fillElapsed(n, 0);
    std::vector<float> perSecond(n, 1 / kDuration), fillFrom(n), fillTo(n, 1);
    std::vector<Vector3> moveFrom(n), moveTo(n, {1, 2, 3});
    for (std::size_t i = 0; i < n; ++i) {
        moveFrom[i] = world.objects[i]->transform().localPosition();
        fillFrom[i] = world.images[i]->fillAmount();
    }
    for (auto _ : state)
        for (std::size_t i = 0; i < n; ++i) {
            moveElapsed[i] += kStep;
            const float e = OutQuad(static_cast<float>(moveElapsed[i]) * perSecond[i]);
            // The move is written before the fill on each object, the order in which ProjectMixed
            // starts its tweens.
            world.objects[i]->transform().SetLocalPosition(moveFrom[i] + (moveTo[i] - moveFrom[i]) * e);
            fillElapsed[i] += kStep;
            const float u = OutQuad(static_cast<float>(fillElapsed[i]) * perSecond[i]);
            world.images[i]->SetFillAmount(fillFrom[i] + (fillTo[i] - fillFrom[i]) * u);
        }
    // Two tweens on each of range / 2 objects make range items, so the time per item compares
    // directly with ProjectMixed.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <class F>
void Sizes(const char* name, F function) {
    // All three sizes are even, which the mixed cases need because they halve the count. The same
    // sizes on every side give each row its counterparts.
    benchmark::RegisterBenchmark(name, function)->Arg(1000)->Arg(64000)->Arg(1000000);
}
}  // namespace

int main(int argc, char** argv) {
    // Registration has to come before RunAndPrintTable, which runs whatever is registered. Names
    // sharing the text after the slash form one case across the sides.
    Sizes("escape/float tween", ProjectFloat);
    Sizes("escape/position tween", ProjectPosition);
    Sizes("floor/float tween", FloorFloat);
    Sizes("floor/position tween", FloorPosition);
    Sizes("floor on objects/float tween", ObjectsFloat);
    Sizes("floor on objects/position tween", ObjectsPosition);
    Sizes("escape/mixed tween", ProjectMixed);
    Sizes("floor on objects/mixed tween", ObjectsMixed);
#ifdef ESCAPE_HAS_TWEENY
    // These reuse the case names of the float and position tweens; there is no tweeny side for the
    // mixed case.
    Sizes("tweeny/float tween", TweenyFloat);
    Sizes("tweeny/position tween", TweenyPosition);
#else
    std::printf("tweeny is not installed (libtweeny-dev): its rows are left out\n");
#endif
    return peers::RunAndPrintTable(argc, argv, "tweens against tweeny and structure-of-arrays floors (plain arrays, and the same objects)");
}
