/*
 * Sorts the components of the active objects into one list per type, in a single walk over the
 * engine's objects. Each Collect empties the lists and fills them again, so the pointers describe
 * the scene as it was at that call; the lists own nothing, and a component destroyed later leaves
 * its pointer dangling until the next Collect.
 */
#include "engine/render/SceneGather.h"

#include "engine/loop/Engine.h"
#include "platform/AnimationClips.h"
#include "platform/Camera.h"
#include "platform/Environment.h"
#include "platform/Flashlight.h"
#include "platform/Light.h"
#include "platform/MeshRenderer.h"
#include "platform/NavMeshAgent.h"
#include "platform/ParticleEmitter.h"

void SceneGather::Collect(const Engine& engine) {
    // Clearing a vector keeps its capacity, so later frames reuse the storage.
    renderers.clear();
    lights.clear();
    environments.clear();
    flashlights.clear();
    emitters.clear();
    cameras.clear();
    figures.clear();
    walkers.clear();
    // Types are told apart by their declaration's address: one comparison each, no casts.
    const ComponentType* const meshType = &MeshRenderer::StaticType();
    const ComponentType* const lightType = &Light::StaticType();
    const ComponentType* const environmentType = &Environment::StaticType();
    const ComponentType* const flashlightType = &Flashlight::StaticType();
    const ComponentType* const emitterType = &ParticleEmitter::StaticType();
    const ComponentType* const cameraType = &Camera::StaticType();
    const ComponentType* const figureType = &AnimationClips::StaticType();
    const ComponentType* const walkerType = &NavMeshAgent::StaticType();
    for (GameObject* object : engine.objects()) {
        if (!object->activeInHierarchy()) continue;
        for (const auto& owned : object->components()) {
            Component* c = owned.get();
            const ComponentType* type = &c->Type();
            // Tested before the enabled and destroyed check, so disabled or destroyed cameras are
            // listed too and the reader of this list has to look at their state.
            if (type == cameraType) {
                cameras.push_back(static_cast<const Camera*>(c));
                continue;
            }
            if (!c->enabled() || c->isDestroyed()) continue;
            // The address matches one exact type, which is what makes the unchecked cast valid; a
            // component of any other type, derived ones included, is passed over.
            if (type == meshType) renderers.push_back(static_cast<MeshRenderer*>(c));
            else if (type == lightType) lights.push_back(static_cast<const Light*>(c));
            else if (type == environmentType) environments.push_back(static_cast<const Environment*>(c));
            else if (type == flashlightType) flashlights.push_back(static_cast<const Flashlight*>(c));
            else if (type == emitterType) emitters.push_back(static_cast<ParticleEmitter*>(c));
            else if (type == figureType) figures.push_back(static_cast<AnimationClips*>(c));
            else if (type == walkerType) walkers.push_back(static_cast<const NavMeshAgent*>(c));
        }
    }
}
