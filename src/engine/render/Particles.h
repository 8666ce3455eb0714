#pragma once
// Flames, smoke, sparks and dust: each emitter's specks are simulated on the CPU in a pool sized
// once (when the emitter is first seen), and all of them are drawn as instances of one quad, the
// glowing kinds added onto the picture and the dusty kinds blended over it. The torch carries its
// own dust, only visible where its beam catches it.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

class ParticleEmitter;

struct ParticleInstance {
    float centre[4];  // xyz, size
    float color[4];
    float kind[2];  // lit by the torch only (1) or glowing; edge softness
};

class Particles {
public:
    Particles();
    ~Particles();
    Particles(const Particles&) = delete;
    Particles& operator=(const Particles&) = delete;

    // Forget every pool (a new scene); emitters are bound again as they are seen.
    void Reset();
    void Update(std::vector<ParticleEmitter*>& emitters, float step, glm::vec3 eye, glm::vec3 forward, bool torchDust);
    // Writes the instances (additive first) into the GPU buffer; the counts of each group.
    void Upload(int& additive, int& blended);
    unsigned vao() const { return vao_; }
    // Points the instance attributes at the instance `first` onwards (the blended group).
    void BindFrom(int first);

private:
    struct Speck {
        glm::vec3 position{0}, velocity{0};
        float age = 0, life = 0, size = 0, seed = 0;
    };
    struct Pool {
        const ParticleEmitter* owner = nullptr;
        std::vector<Speck> specks;
        float owed = 0;  // births carried to the next frame
    };
    float Random();
    void Spawn(Pool& pool, const ParticleEmitter& emitter, glm::vec3 origin);
    void Advance(Pool& pool, const ParticleEmitter& emitter, float step);
    void Emit(const Pool& pool, const ParticleEmitter& emitter);
    void TorchDust(float step, glm::vec3 eye, glm::vec3 forward);

    std::vector<Pool> pools_;
    std::vector<Speck> dust_;
    std::vector<ParticleInstance> additive_, blended_;
    uint32_t random_ = 12345;
    unsigned vao_ = 0, corners_ = 0, instances_ = 0;
    std::size_t capacity_ = 0;
};
