#include "bench/support/BusySky.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"

namespace BenchSupport {

std::size_t BuildBusySky(Engine::Scene& scene, int fireworks, int particlesEach) {
    if (!Engine::Camera::Main(scene)) scene.CreateObject("Camera").AddComponent<Engine::Camera>();
    std::size_t live = 0;
    for (int i = 0; i < fireworks; ++i) {
        auto& object = scene.CreateObject("Burst");
        object.SetActive(false);
        object.GetTransform().SetPosition(
            {static_cast<float>(i % 5) * 12.0f - 24.0f, static_cast<float>(i / 5) * 12.0f - 16.0f, 60.0f});
        auto& fx = object.AddComponent<Engine::ParticleSystem>();
        fx.playOnAwake = false;
        fx.maxParticles = particlesEach;
        fx.shape.type = Engine::EnParticleShape::SPHERE_SURFACE;
        fx.startSpeed = Engine::MinMaxFloat(6.0f, 8.0f);
        fx.startSize = Engine::MinMaxFloat(0.25f, 0.4f);
        fx.startLifetime = 1e6f;
        const float hue = static_cast<float>(i % 4) / 4.0f;
        fx.startColor = Engine::MinMaxColor({1, hue, 0.2f, 1}, {1, 0.8f, hue, 1});
        fx.gravity = {0.0f, -3.0f, 0.0f};
        fx.drag = 1.5f;
        fx.colorOverLifetime = {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 0.5f, 0.3f, 0.6f}}};
        fx.sizeOverLifetime = Engine::FloatCurve::Linear(1.0f, 0.6f);
        object.SetActive(true);
        fx.Emit(particlesEach);
        live += fx.ParticleCount();
    }
    return live;
}

}  // namespace BenchSupport
