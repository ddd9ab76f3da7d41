/*
 * Times physics with Google Benchmark, both as part of whole engine frames and as single queries
 * against a settled scene. The benchmarks share one order: construct an Engine, fill the scene
 * through GameObject::Create, run the warm frames, then start an AllocationProbe and enter the
 * timed loop. In the frame benchmarks the work happens inside RunFrame, where the components'
 * Update methods move controllers and cast. The query benchmark runs no frames in its timed loop
 * and calls Physics directly. Positions and headings follow from indices, frame counts and frame
 * time, with no random numbers.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "BenchScene.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"

namespace gemfall::bench {
namespace {

// A square arena 30 m across: a floor, four walls and a ring of pillars.
constexpr float kArenaHalf = 15.0f;
// Run before the probe and the timed loop, so that the scene's first frames count in neither.
constexpr int kWarmFrames = 300;

void MakeArena() {
    const int wall = LayerMask::NameToLayer("Wall");
    const auto box = [](const char* name, int layer, glm::vec3 position, glm::vec3 size) {
        GameObject& object = GameObject::Create(name);
        object.SetLayer(layer);
        object.transform().SetPosition(position);
        object.AddComponent<BoxCollider>().size = size;
    };
    // Centred at y = -0.5 and 1 m thick, so the floor's top is at y = 0, the height the other
    // positions assume.
    box("Floor", LayerMask::NameToLayer("Floor"), {0.0f, -0.5f, 0.0f},
        {2.0f * kArenaHalf, 1.0f, 2.0f * kArenaHalf});
    // Walls are centred on the arena's edge and 0.5 m thick, so their inner faces stand at 14.75
    // m.
    box("WallN", wall, {0.0f, 2.0f, kArenaHalf}, {2.0f * kArenaHalf, 4.0f, 0.5f});
    box("WallS", wall, {0.0f, 2.0f, -kArenaHalf}, {2.0f * kArenaHalf, 4.0f, 0.5f});
    box("WallE", wall, {kArenaHalf, 2.0f, 0.0f}, {0.5f, 4.0f, 2.0f * kArenaHalf});
    box("WallW", wall, {-kArenaHalf, 2.0f, 0.0f}, {0.5f, 4.0f, 2.0f * kArenaHalf});
    for (int i = 0; i < 8; ++i) {
        // An eighth of a turn in radians: i = 2 gives 1.5708 and a pillar at about (0, 2, 8).
        const float angle = static_cast<float>(i) * 0.785398f;
        box("Pillar", wall, {8.0f * std::cos(angle), 2.0f, 8.0f * std::sin(angle)},
            {1.0f, 4.0f, 1.0f});
    }
}

// Walks its controller at 5 m/s, turning slowly, with gravity as a fighter
// does: into walls, pillars and other walkers.
class Walker final : public Component {
public:
    explicit Walker(float heading) : heading_(heading) {}
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Walker>(*this); }

    // Not owned. It must be set before the first Update, which uses it unchecked, and must stay
    // valid as long as the walker updates.
    CharacterController* controller = nullptr;

protected:
    void Update() override {
        const float dt = Time::deltaTime();
        // At 0.6 radians and 5 m a second, an unhindered walker follows a circle of about 8.3 m
        // radius, close to the ring of pillars.
        heading_ += 0.6f * dt;
        // On the ground the speed is held at -1 so that each move still presses down on the floor;
        // in the air it builds up. With dt = 0.02, the first airborne frame goes from -1 to
        // -1.196.
        fall_ = controller->isGrounded() ? -1.0f : fall_ - 9.81f * dt;
        const glm::vec3 walk(std::sin(heading_), 0.0f, std::cos(heading_));
        controller->Move(walk * (5.0f * dt) + glm::vec3(0.0f, fall_ * dt, 0.0f));
    }

private:
    float heading_;
    float fall_ = 0.0f;
};

// Casts what a match's projectiles and brains cast in a frame: short sphere
// casts (a projectile's step) and longer rays (wall probes).
class Caster final : public Component {
public:
    Caster(int sphereCasts, int rays) : sphereCasts_(sphereCasts), rays_(rays) {}
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Caster>(*this); }

    std::int64_t hits = 0;

protected:
    void Update() override {
        // Looked up on each Update, so the name lookups are part of the measured frame.
        const std::uint32_t projectileMask = LayerMask::GetMask({"Wall", "CharacterNormal"});
        const std::uint32_t wallMask = LayerMask::GetMask({"Wall"});
        // Turns both patterns a little each frame, so that the casts don't repeat the same lines.
        const float t = static_cast<float>(Time::frameCount());
        RaycastHit hit;
        for (int i = 0; i < sphereCasts_; ++i) {
            // Steps of about 137.5 degrees spread neighbouring casts around the centre.
            const float a = static_cast<float>(i) * 2.39996f + t * 0.05f;
            // Cycles through 1 to 13 m, which keeps the origins inside the walls: i = 12 gives 13,
            // i = 13 gives 1 again.
            const float r = 1.0f + static_cast<float>(i % 13);
            const glm::vec3 origin(r * std::cos(a), 1.0f, r * std::sin(a));
            const glm::vec3 direction(std::cos(a * 1.7f), 0.0f, std::sin(a * 1.7f));
            hits += Physics::SphereCast(origin, 0.2f, direction, 0.5f, projectileMask, &hit);
        }
        for (int i = 0; i < rays_; ++i) {
            const float a = static_cast<float>(i) * 2.39996f + t * 0.03f;
            // From 6 m out, a 6 m ray gets at most 12 m from the centre, short of the outer walls.
            // What it can hit in the "Wall" layer is the pillars.
            const glm::vec3 origin(6.0f * std::cos(a), 1.0f, 6.0f * std::sin(a));
            const glm::vec3 direction(std::cos(a * 2.3f), 0.0f, std::sin(a * 2.3f));
            hits += Physics::Raycast(origin, direction, 6.0f, wallMask, &hit);
        }
    }

private:
    int sphereCasts_;
    int rays_;
};

void MakeWalkers(int count) {
    const int layer = LayerMask::NameToLayer("CharacterNormal");
    // The smallest square grid that holds them all: 50 walkers give 8 a row, 3.25 m apart, within
    // a 2 m margin along the walls.
    const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    const float spacing = (2.0f * kArenaHalf - 4.0f) / static_cast<float>(perRow);
    for (int i = 0; i < count; ++i) {
        GameObject& object = GameObject::Create("Walker");
        object.SetLayer(layer);
        // The added 0.5 puts a walker in the middle of its cell. With 50 walkers the first stands
        // at x = z = -11.375.
        object.transform().SetPosition(
            {-kArenaHalf + 2.0f + spacing * (static_cast<float>(i % perRow) + 0.5f), 0.05f,
             -kArenaHalf + 2.0f + spacing * (static_cast<float>(i / perRow) + 0.5f)});
        CharacterController& controller = object.AddComponent<CharacterController>();
        controller.center = {0.0f, 1.0f, 0.0f};
        controller.radius = 0.4f;
        controller.height = 1.8f;
        // Headings 1.3 radians apart send neighbours in different directions, so that paths cross.
        object.AddComponent<Walker>(static_cast<float>(i) * 1.3f).controller = &controller;
    }
}

// One headless frame (Engine::RunFrame: the Updates moving every controller,
// the casts, then the physics step with its contacts) with N controllers,
// 100 sphere casts and 20 rays.
void BM_PhysicsFrame(benchmark::State& state) {
    Engine engine{HeadlessOptions()};
    MakeArena();
    MakeWalkers(static_cast<int>(state.range(0)));
    GameObject::Create("Casts").AddComponent<Caster>(100, 20);
    for (int i = 0; i < kWarmFrames; ++i) {
        engine.RunFrame();
    }
    const AllocationProbe probe;
    for (auto _ : state) {
        engine.RunFrame();
    }
    probe.Report(state);
    state.counters["controllers"] = static_cast<double>(state.range(0));
}
// The arena stays the same size, so more walkers also means a denser crowd: the starting spacing
// falls from 6.5 m at 10 to about 1.7 m at 200.
BENCHMARK(BM_PhysicsFrame)
    ->Arg(10)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond);

// The same frame without casts: what the controllers alone cost.
void BM_ControllersOnly(benchmark::State& state) {
    Engine engine{HeadlessOptions()};
    MakeArena();
    MakeWalkers(static_cast<int>(state.range(0)));
    for (int i = 0; i < kWarmFrames; ++i) {
        engine.RunFrame();
    }
    const AllocationProbe probe;
    for (auto _ : state) {
        engine.RunFrame();
    }
    probe.Report(state);
}
// Matches the 50 run of BM_PhysicsFrame, so the difference between the two is roughly the price of
// the casts.
BENCHMARK(BM_ControllersOnly)->Arg(50)->Unit(benchmark::kMicrosecond);

// An empty frame over N still boxes: what looking for moved colliders costs.
void BM_FrameOverStillColliders(benchmark::State& state) {
    Engine engine{HeadlessOptions()};
    const auto count = state.range(0);
    for (std::int64_t i = 0; i < count; ++i) {
        GameObject& object = GameObject::Create("Crate");
        // Rows of 100, 2 m apart: crate 250 is at x = 100, z = 4. Nothing here moves them
        // afterwards.
        object.transform().SetPosition(
            {static_cast<float>(i % 100) * 2.0f, 0.0f, static_cast<float>(i / 100) * 2.0f});
        object.AddComponent<BoxCollider>();
    }
    for (int i = 0; i < kWarmFrames; ++i) {
        engine.RunFrame();
    }
    const AllocationProbe probe;
    for (auto _ : state) {
        engine.RunFrame();
    }
    probe.Report(state);
    // Counts one item per collider per frame, so that the runs with 100 and 1000 can be compared
    // by rate.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameOverStillColliders)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One query in the arena with 50 controllers standing in it, outside any
// frame. Rays and sphere casts go 6 m from inside the arena in 64 directions.
enum class Query { WallRay, AnyRay, SphereCast, OverlapSphere };

void BM_Query(benchmark::State& state, Query query) {
    Engine engine{HeadlessOptions()};
    MakeArena();
    MakeWalkers(50);
    // The walkers move during these frames, then stay where they are, because the timed loop runs
    // none. The queries therefore all meet the same scene.
    for (int i = 0; i < kWarmFrames; ++i) {
        engine.RunFrame();
    }
    const std::uint32_t wallMask = LayerMask::GetMask({"Wall"});
    std::int64_t hits = 0;
    int n = 0;
    RaycastHit hit;
    std::vector<Collider*> found;
    // Reserved before the probe starts, so that holding up to 64 colliders needs no growth while
    // timing.
    found.reserve(64);
    const AllocationProbe probe;
    for (auto _ : state) {
        const float a = static_cast<float>(n) * 2.39996f;
        const glm::vec3 origin(6.0f * std::cos(a), 1.0f, 6.0f * std::sin(a));
        const glm::vec3 direction(std::cos(a * 2.3f), 0.0f, std::sin(a * 2.3f));
        // Wraps 63 back to 0; the mask works because 64 is a power of two.
        n = (n + 1) & 63;
        switch (query) {
            case Query::WallRay:
                hits += Physics::Raycast(origin, direction, 6.0f, wallMask, &hit);
                break;
            case Query::AnyRay:
                // These rays are level at y = 1, so of what the wider mask adds they can meet
                // walkers but not the floor.
                hits += Physics::Raycast(origin, direction, 6.0f, LayerMask::kAll, &hit);
                break;
            case Query::SphereCast:
                hits += Physics::SphereCast(origin, 0.2f, direction, 6.0f, LayerMask::kAll, &hit);
                break;
            case Query::OverlapSphere:
                // Counts a query once, however many colliders it finds. A 1.5 m sphere at y = 1
                // reaches below the floor's top, so the floor alone is enough for a hit.
                hits += Physics::OverlapSphere(origin, 1.5f, LayerMask::kAll, found) > 0;
                break;
        }
    }
    probe.Report(state);
    // Divided by the iterations when reported: 16 hits in 64 queries show as 0.25.
    state.counters["hit_share"] =
        benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_Query, WallRay, Query::WallRay);
BENCHMARK_CAPTURE(BM_Query, AnyRay, Query::AnyRay);
BENCHMARK_CAPTURE(BM_Query, SphereCast, Query::SphereCast);
BENCHMARK_CAPTURE(BM_Query, OverlapSphere, Query::OverlapSphere);

}  // namespace
}  // namespace gemfall::bench
