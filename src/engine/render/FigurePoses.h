#pragma once
// The poses of the skinned figures: which clip each plays (the first of its AnimationClips rules
// that the Animator's parameters match), cross-fades between clips, and the joint matrices the
// skinning shader takes. Storage is sized when a figure is first bound; frames allocate nothing.
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/ClipRules.h"
#include "platform/Handle.h"

class AnimationClips;
class Animator;
class GameObject;
struct ModelAsset;

class FigurePoses {
public:
    // A figure drawing `model` with `skin`, driven by the object's Animator and AnimationClips.
    int Add(const ModelAsset& model, int skin, GameObject& object);
    void Reset() { figures_.clear(); }
    // Moves every figure's clips on by `step` seconds and picks the clip each should play.
    void Advance(float step);
    // The joints of a figure's pose now, as three rows of each 3x4 matrix (sampled once a frame).
    const std::vector<glm::vec4>& Rows(int figure, int frame);

private:
    struct Figure {
        const ModelAsset* model = nullptr;
        int skin = -1;
        Handle<Animator> animator;
        Handle<AnimationClips> clips;
        ClipBlend blend;
        int sampledFrame = -1;
        std::vector<glm::mat4> nodes, palette;
        std::vector<glm::vec4> rows;
    };
    void Sample(Figure& figure);

    std::vector<Figure> figures_;
};
