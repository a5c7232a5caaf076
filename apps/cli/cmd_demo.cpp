// `demo`: a headless scene of balls bouncing on a row of blocks, stepped on
// the fixed step like every headless run; prints where the balls end up.
#include <cstdio>
#include <string>
#include <vector>

#include "apps/cli/commands.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/runtime/engine.h"

namespace qv::cli {

// Builds the scene, runs it to the end and only then prints one JSON line, so bad arguments return
// 1 before an engine exists.
int Demo(const Args& args) {
    int steps = 500;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--steps" && i + 1 < args.size()) {
            try {
                steps = std::stoi(args[++i]);
            } catch (const std::exception&) {
                // Text that is no number becomes -1, which lets the range check below report it
                // with the same message as a number out of range.
                steps = -1;
            }
            if (steps < 0 || steps > 10'000'000) {
                std::fprintf(stderr, "demo: --steps takes a whole number 0..10000000\n");
                return 1;
            }
        } else {
            std::fprintf(stderr, "usage: quorvel-cli demo [--steps N]\n");
            return 1;
        }
    }
    Engine engine;
    Scene& scene = engine.GetScene();
    for (int x = 0; x < 25; ++x) {
        SceneObject& block = scene.CreateObject("Block");
        block.SetLocalPosition(Vec2{static_cast<float>(x), 0.0f});
        block.AddComponent<BoxCollider>();
    }
    // Filled in creation order, which is also the print order. The pointers refer to components of
    // the engine's scene, so they may be read only while engine is alive.
    std::vector<RigidBody*> balls;
    for (int i = 0; i < 5; ++i) {
        SceneObject& ball = scene.CreateObject("Ball");
        // The balls start at x 2, 7, 12, 17 and 22 and at heights 3 to 7, all within the row of
        // blocks at x 0..24, each falling from a different height.
        ball.SetLocalPosition(Vec2{2.0f + 5.0f * static_cast<float>(i), 3.0f + static_cast<float>(i)});
        auto& body = ball.AddComponent<RigidBody>(BodyType::Dynamic);
        ball.AddComponent<CircleCollider>(0.2f).SetBounciness(0.8f);
        balls.push_back(&body);
    }
    engine.RunHeadless(steps);
    std::printf("{\"steps\":%d,\"balls\":[", steps);
    for (size_t i = 0; i < balls.size(); ++i) {
        const Vec2 p = balls[i]->Position();
        const Vec2 v = balls[i]->Velocity();
        std::printf("%s{\"x\":%.4f,\"y\":%.4f,\"vx\":%.4f,\"vy\":%.4f}", i == 0 ? "" : ",", static_cast<double>(p.x),
                    static_cast<double>(p.y), static_cast<double>(v.x), static_cast<double>(v.y));
    }
    std::printf("]}\n");
    return 0;
}

}  // namespace qv::cli
