#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/RenderList.h"

namespace gemfall {

class Texture;

// Where new particles start and which way they fly.
enum class ParticleShape : std::uint8_t {
    // From the object's position, in every direction.
    Point,
    // From inside a sphere of `shapeRadius`, outwards.
    Sphere,
    // From a disc of `shapeRadius` across the object's forward (+z) axis, within
    // `coneAngle` of it.
    Cone
};

struct ParticleRange {
    float min = 1.0f;
    float max = 1.0f;
};

// A value that goes from `start` at a particle's birth to `end` at its death.
template <class T>
struct OverLifetime {
    T start;
    T end;
};

// One live particle, in world space.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
};

// CPU particles drawn as camera-facing soft discs (or the texture). Emits in
// bursts (Emit) and over time while playing; simulated in LateUpdate on scaled
// time, with the game's Random. All particle memory is made once, at
// SetMaxParticles or on the first Awake: emitting past the limit drops the
// newest, never allocates.
class ParticleSystem final : public Component {
public:
    // Seconds of one emission cycle; a looping system starts a new cycle.
    float duration = 1.0f;
    bool loop = true;
    bool playOnAwake = true;
    ParticleRange startLifetime{1.0f, 1.0f};
    ParticleRange startSpeed{1.0f, 2.0f};
    ParticleRange startSize{0.2f, 0.2f};
    // Multiplies the start size.
    OverLifetime<float> sizeOverLifetime{1.0f, 1.0f};
    // Straight RGBA, alpha included.
    OverLifetime<glm::vec4> colorOverLifetime{glm::vec4(1.0f), glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)};
    // Times the world's gravity (9.81 m/s² down).
    float gravityModifier = 0.0f;
    // Particles a second while playing.
    float rateOverTime = 10.0f;
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 0.0f;
    // Degrees off the forward axis for the cone.
    float coneAngle = 25.0f;
    // Adds light (sparks, glows) instead of covering what is behind.
    bool additive = false;
    // Null draws a soft round spot.
    std::shared_ptr<Texture> texture;

    ParticleSystem();
    ~ParticleSystem() override;
    std::unique_ptr<Component> Clone() const override;

    int maxParticles() const { return static_cast<int>(particles_.size()); }
    // Set-up only: clears the live particles.
    void SetMaxParticles(int count);

    // Starts a cycle of emission (from the beginning when stopped).
    void Play();
    // Stops emitting; live particles live their lives out.
    void Stop();
    // Removes every live particle.
    void Clear();
    // Emitting, or a cycle started by Play has not ended and left no
    // particles yet; false after Stop.
    bool isPlaying() const { return playing_; }
    // Makes `count` particles at once (as many as fit).
    void Emit(int count);
    // Advances the particles by `deltaTime` seconds; LateUpdate calls it with
    // the frame's scaled time.
    void Simulate(float deltaTime);

    int particleCount() const { return count_; }
    // Live particles are [0, particleCount()).
    const Particle& GetParticle(int index) const {
        return particles_[static_cast<std::size_t>(index)];
    }
    // Colour and size of a live particle now.
    glm::vec4 ColorOf(const Particle& particle) const;
    float SizeOf(const Particle& particle) const;

    static const std::vector<ParticleSystem*>& enabledSystems() { return list_.items(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    static constexpr int kDefaultMaxParticles = 256;

    void Spawn();

    static inline RenderList<ParticleSystem> list_;
    RenderListSlot slot_;
    std::vector<Particle> particles_;
    int count_ = 0;
    bool playing_ = false;
    // Seconds into the current cycle.
    float cycleTime_ = 0.0f;
    // Fraction of a particle owed by the emission rate.
    float emitDebt_ = 0.0f;
};

}  // namespace gemfall
