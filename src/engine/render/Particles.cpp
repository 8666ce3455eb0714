/*
 * Simulates specks on the CPU and turns the living ones into instance records for two blend
 * groups. Update clears both lists, finds or makes a pool for each emitter, advances it and
 * appends its live specks, then adds the torch's motes. Upload copies both lists into one buffer
 * and hands back the counts, and BindFrom aims the attributes at either group. Upload reads what
 * the last Update left, so Update comes first. Construction, Upload, BindFrom and destruction need
 * a current GL context.
 */
#include "engine/render/Particles.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/render/CornerQuad.h"
#include "engine/render/LinearColor.h"
#include "platform/GameObject.h"
#include "platform/ParticleEmitter.h"
#include "platform/Transform.h"

namespace {
constexpr std::size_t kMaxPerEmitter = 256;
constexpr std::size_t kDust = 96;
constexpr float kDustBox = 6.0f;  // metres: the cube of air ahead of the eye that holds the dust

glm::vec3 Glm(Vector3 v) { return {v.x, v.y, v.z}; }
bool Glows(ParticleKind kind) { return kind == ParticleKind::Fire || kind == ParticleKind::Sparks; }
}  // namespace

Particles::Particles() {
    const float corners[12] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenBuffers(1, &instances_);
    gl::MakeCornerQuad(corners, vao_, corners_);
    // A divisor of 1 makes these attributes advance once per quad, so all its corners share one
    // speck's record. The calls change whichever vertex array is bound, so they sit between
    // MakeCornerQuad and the unbind.
    for (GLuint a = 1; a <= 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    BindFrom(0);
    glBindVertexArray(0);
    dust_.resize(kDust);
    additive_.reserve(4096);
    blended_.reserve(4096);
}

Particles::~Particles() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &corners_);
    glDeleteBuffers(1, &instances_);
}

// Base instance drawing is not in GLES 3.0, so the second group moves the attribute offsets instead.
void Particles::BindFrom(int first) {
    // glVertexAttribPointer records the buffer bound at the call, and stores it in the bound
    // vertex array, so callers need vao() bound first.
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    const auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
    // An instance is ten floats, 40 bytes: first = 100 puts the centre at 4000, the colour at 4016
    // and the kind at 4032.
    const std::size_t base = static_cast<std::size_t>(first) * sizeof(ParticleInstance);
    auto at = [&](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(ParticleInstance, centre)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(ParticleInstance, color)));
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(ParticleInstance, kind)));
}

void Particles::Reset() {
    // Emitters keep their old slot numbers; the range and owner check in Update turns those down
    // and makes new pools.
    pools_.clear();
    for (Speck& s : dust_) s.life = 0;
}

float Particles::Random() {
    // Unsigned overflow wraps, which the generator relies on. The top 24 bits fit a float exactly,
    // so the result is at least 0 and below 1.
    random_ = random_ * 1664525u + 1013904223u;
    return static_cast<float>(random_ >> 8) / 16777216.0f;
}

void Particles::Spawn(Pool& pool, const ParticleEmitter& e, glm::vec3 origin) {
    Speck* slot = nullptr;
    // A fresh speck has age and life both 0, so it counts as free. With no free speck the birth is
    // dropped, though Advance still takes it off the debt.
    for (Speck& s : pool.specks)
        if (s.age >= s.life) {
            slot = &s;
            break;
        }
    if (!slot) return;
    // The square root spreads births evenly over the disc: a draw of 0.25 lands at half the
    // radius, which encloses a quarter of the area.
    const float a = Random() * 6.2831853f, r = std::sqrt(Random()) * e.radius;
    slot->position = origin + glm::vec3(std::cos(a) * r, 0, std::sin(a) * r);
    slot->age = 0;
    // Between 60% and 100% of the lifetime, never longer, which the pool size in Update counts on.
    slot->life = e.lifetime * (0.6f + 0.4f * Random());
    slot->size = e.size * (0.7f + 0.6f * Random());
    slot->seed = Random();
    const glm::vec3 jitter(Random() - 0.5f, Random() - 0.5f, Random() - 0.5f);
    switch (e.kind) {
    case ParticleKind::Fire: slot->velocity = glm::vec3(0, 0.7f + 0.5f * Random(), 0) + jitter * 0.2f; break;
    case ParticleKind::Smoke: slot->velocity = glm::vec3(0, 0.35f + 0.2f * Random(), 0) + jitter * 0.15f; break;
    case ParticleKind::Dust: slot->velocity = jitter * 0.08f; break;
    case ParticleKind::Sparks: slot->velocity = glm::vec3(0, 1.5f + 1.5f * Random(), 0) + jitter * 2.5f; break;
    }
}

void Particles::Advance(Pool& pool, const ParticleEmitter& e, float step) {
    const float gravity = e.kind == ParticleKind::Sparks ? -6.0f : 0.0f;
    for (Speck& s : pool.specks) {
        if (s.age >= s.life) continue;
        s.age += step;
        s.velocity.y += gravity * step;
        s.position += s.velocity * step;
    }
    // Fractions carry over: a rate of 20 and a step of 0.016 owe 0.32 a call, so the fourth call
    // bears one speck and keeps 0.28.
    pool.owed += e.rate * step;
    const glm::vec3 origin = Glm(e.transform().position());
    for (; pool.owed >= 1; pool.owed -= 1) Spawn(pool, e, origin);
}

// Colour over a speck's life: flames burn white-yellow to red, smoke thickens then thins, sparks cool.
void Particles::Emit(const Pool& pool, const ParticleEmitter& e) {
    const glm::vec3 tint = ToLinear(e.color);
    std::vector<ParticleInstance>& out = Glows(e.kind) ? additive_ : blended_;
    for (const Speck& s : pool.specks) {
        if (s.age >= s.life) continue;
        // A live speck's age is below its life, so the divisor is above 0 and t stays under 1.
        const float t = s.age / s.life;
        glm::vec3 color = tint;
        float alpha = 1, size = s.size, soft = 0.6f;
        switch (e.kind) {
        case ParticleKind::Fire:
            color = tint * glm::mix(glm::vec3(3.5f, 3.0f, 2.2f), glm::vec3(1.6f, 0.35f, 0.1f), t);
            // Fades in over the first eighth of the life, then out: t = 0.0625 gives 0.9375 * 0.5,
            // about 0.47.
            alpha = (1 - t) * std::min(1.0f, t * 8);
            size *= 1 - 0.6f * t;
            soft = 0.9f;
            break;
        case ParticleKind::Smoke:
            alpha = 0.35f * std::sin(t * 3.14159f);
            size *= 1 + 1.5f * t;
            soft = 1.0f;
            break;
        case ParticleKind::Dust:
            alpha = 0.5f * std::sin(t * 3.14159f);
            soft = 0.5f;
            break;
        case ParticleKind::Sparks:
            color = tint * 4.0f * (1 - t);
            alpha = 1 - t;
            soft = 0.4f;
            break;
        }
        out.push_back({{s.position.x, s.position.y, s.position.z, size},
                       {color.r, color.g, color.b, alpha},
                       {e.kind == ParticleKind::Dust ? 1.0f : 0.0f, soft}});
    }
}

// Motes hang in a box of air ahead of the eye and wrap round it as the player moves, so the beam
// always has something to catch; the shader lights them by the torch alone.
void Particles::TorchDust(float step, glm::vec3 eye, glm::vec3 forward) {
    const glm::vec3 centre = eye + forward * (kDustBox * 0.5f);
    for (Speck& s : dust_) {
        // Life serves only as a "placed" flag here; motes never age.
        if (s.life <= 0) {
            s.position = centre + glm::vec3(Random() - 0.5f, Random() - 0.5f, Random() - 0.5f) * kDustBox;
            s.velocity = glm::vec3(Random() - 0.5f, Random() - 0.6f, Random() - 0.5f) * 0.05f;
            s.life = 1;
            s.seed = Random();
        }
        s.position += s.velocity * step;
        for (int axis = 0; axis < 3; ++axis) {
            // Wraps each axis by one box width: a mote 3.2 m past the centre reappears 2.8 m
            // before it.
            const float offset = s.position[axis] - centre[axis];
            if (offset > kDustBox * 0.5f) s.position[axis] -= kDustBox;
            if (offset < -kDustBox * 0.5f) s.position[axis] += kDustBox;
        }
        additive_.push_back({{s.position.x, s.position.y, s.position.z, 0.012f + 0.01f * s.seed},
                             {0.5f, 0.5f, 0.5f, 0.6f},
                             {1.0f, 0.5f}});
    }
}

void Particles::Update(std::vector<ParticleEmitter*>& emitters, float step, glm::vec3 eye, glm::vec3 forward, bool torchDust) {
    additive_.clear();
    blended_.clear();
    // A long hitch counts as a tenth of a second, so specks don't leap and births don't pile up.
    step = std::clamp(step, 0.0f, 0.1f);
    for (ParticleEmitter* e : emitters) {
        if (e->renderSlot < 0 || static_cast<std::size_t>(e->renderSlot) >= pools_.size() ||
            pools_[static_cast<std::size_t>(e->renderSlot)].owner != e) {
            Pool pool;
            pool.owner = e;
            // Rate times the longest life bounds the specks alive at once, with two to spare: 30 a
            // second for 1.5 seconds gives 47.
            pool.specks.resize(std::clamp<std::size_t>(static_cast<std::size_t>(e->rate * e->lifetime) + 2, 2, kMaxPerEmitter));
            // A fire already burns when it comes into view: run it for one lifetime first.
            for (float t = 0; t < e->lifetime; t += 0.05f) Advance(pool, *e, 0.05f);
            e->renderSlot = static_cast<int>(pools_.size());
            pools_.push_back(std::move(pool));
        }
        // Looked up after the push_back, which may move the pools and would leave an earlier
        // reference dangling.
        Pool& pool = pools_[static_cast<std::size_t>(e->renderSlot)];
        Advance(pool, *e, step);
        Emit(pool, *e);
    }
    if (torchDust) TorchDust(step, eye, forward);
}

void Particles::Upload(int& additive, int& blended) {
    additive = static_cast<int>(additive_.size());
    blended = static_cast<int>(blended_.size());
    if (additive_.empty() && blended_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // The additive group first, the blended one straight after it.
    const std::size_t additiveBytes = additive_.size() * sizeof(ParticleInstance);
    const std::size_t bytes = additiveBytes + blended_.size() * sizeof(ParticleInstance);
    // New storage has undefined contents, which is fine because both groups are written again
    // below. It at least doubles, so a slowly growing count rarely reallocates.
    if (bytes > capacity_) {
        capacity_ = std::max(bytes, capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    if (!additive_.empty()) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(additiveBytes), additive_.data());
    if (!blended_.empty())
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(additiveBytes),
                        static_cast<GLsizeiptr>(bytes - additiveBytes), blended_.data());
}
