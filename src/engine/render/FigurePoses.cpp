/*
 * Binds skinned figures to their model and components, advances their clips, and turns the current
 * pose into matrix rows for the shader. Add returns the index that Rows takes, valid until Reset.
 * Advance only moves time on; the costly sampling waits until Rows asks for a figure.
 */
#include "engine/render/FigurePoses.h"

#include <algorithm>

#include "engine/assets/ModelAsset.h"
#include "engine/render/ShaderSources.h"
#include "platform/AnimationClips.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"

int FigurePoses::Add(const ModelAsset& model, int skin, GameObject& object) {
    Figure figure;
    figure.model = &model;
    figure.skin = skin;
    figure.animator = Handle<Animator>(object.GetComponent<Animator>());
    figure.clips = Handle<AnimationClips>(object.GetComponent<AnimationClips>());
    figure.nodes.resize(model.nodes.size(), glm::mat4(1));
    const std::size_t joints = std::min<std::size_t>(model.skins[static_cast<std::size_t>(skin)].joints.size(), shaders::kMaxJoints);
    figure.palette.resize(joints, glm::mat4(1));
    // Sized for the full kMaxJoints, so rows past the model's own joints stay zero.
    figure.rows.resize(static_cast<std::size_t>(shaders::kMaxJoints) * 3, glm::vec4(0));
    figures_.push_back(std::move(figure));
    return static_cast<int>(figures_.size() - 1);
}

void FigurePoses::Advance(float step) {
    for (Figure& figure : figures_) {
        const AnimationClips* clips = figure.clips.Get();
        const Animator* animator = figure.animator.Get();
        if (clips && animator) {
            const int rule = PickClipRule(clips->rules, *animator);
            // With no matching rule the blend carries on with what it has.
            if (rule >= 0) {
                const AnimationRule& chosen = clips->rules[static_cast<std::size_t>(rule)];
                figure.blend.Play(figure.model->FindClip(chosen.clip), chosen.fade, chosen.speed, chosen.loop);
            }
        }
        figure.blend.Advance(step * (animator ? animator->speed : 1.0f));
    }
}

void FigurePoses::Sample(Figure& figure) {
    figure.blend.Sample(*figure.model, figure.nodes);
    JointPalette(*figure.model, figure.skin, figure.nodes, figure.palette);
    for (std::size_t j = 0; j < figure.palette.size(); ++j) {
        const glm::mat4& m = figure.palette[j];
        // glm indexes by column first, so a row gathers one element from each column; the
        // translation ends up in w. The dropped fourth row is 0, 0, 0, 1 for an affine matrix.
        for (int r = 0; r < 3; ++r) figure.rows[j * 3 + static_cast<std::size_t>(r)] = glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]);
    }
}

const std::vector<glm::vec4>& FigurePoses::Rows(int index, int frame) {
    Figure& figure = figures_[static_cast<std::size_t>(index)];
    // Further calls with the same frame number reuse the rows, so several passes can share one
    // sampling.
    if (figure.sampledFrame != frame) {
        Sample(figure);
        figure.sampledFrame = frame;
    }
    return figure.rows;
}
