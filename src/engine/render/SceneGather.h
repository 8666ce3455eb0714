#pragma once
// One walk over the scene's objects a frame, sorting what the picture needs by component type into
// vectors kept from frame to frame (no allocation once they have grown). Only enabled components on
// active objects are kept, except cameras, whose choice looks at their state itself.
#include <vector>

class AnimationClips;
class Camera;
class Engine;
class Environment;
class Flashlight;
class Light;
class MeshRenderer;
class NavMeshAgent;
class ParticleEmitter;

struct SceneGather {
    std::vector<MeshRenderer*> renderers;
    std::vector<const Light*> lights;
    std::vector<const Environment*> environments;
    std::vector<const Flashlight*> flashlights;
    std::vector<ParticleEmitter*> emitters;
    std::vector<const Camera*> cameras;
    std::vector<AnimationClips*> figures;
    std::vector<const NavMeshAgent*> walkers;  // enemies and animals: the torch falters near them

    void Collect(const Engine& engine);
};
