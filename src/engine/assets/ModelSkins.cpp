// Skins: joints and inverse bind matrices, with the palette limit the GPU skinning has.
#include "engine/assets/ModelDecodeParts.h"

namespace model_decode {
namespace {
bool ReadSkin(const tinygltf::Model& gltf, std::size_t index, ModelSkin& skin, std::string& error) {
    const tinygltf::Skin& source = gltf.skins[index];
    const std::string label = "skin " + std::to_string(index) + " '" + source.name + "' ";
    if (source.joints.size() > static_cast<std::size_t>(kMaxJoints)) {
        error =
            label + "has " + std::to_string(source.joints.size()) + " joints (at most " + std::to_string(kMaxJoints) + ")";
        return false;
    }
    // JointPalette later uses these numbers to index the node matrices without a check of its own,
    // so a joint that names no node is refused here.
    for (int joint : source.joints)
        if (joint < 0 || static_cast<std::size_t>(joint) >= gltf.nodes.size()) {
            error = label + "names joint node " + std::to_string(joint) + ", which does not exist";
            return false;
        }
    skin.joints = source.joints;
    // Identity is what glTF prescribes when a skin gives no inverse bind matrices, so the early
    // return below is a complete result.
    skin.inverseBind.assign(skin.joints.size(), glm::mat4(1));
    if (source.inverseBindMatrices < 0) return true;
    std::vector<float> matrices;
    if (!ReadFloats(gltf, source.inverseBindMatrices, 16, matrices, error)) {
        error = label + error;
        return false;
    }
    // Three joints need 48 floats. Extra matrices are accepted and ignored; fewer would make the
    // copy below read past the end.
    if (matrices.size() < skin.joints.size() * 16) {
        error = label + "has fewer inverse bind matrices than joints";
        return false;
    }
    // Both glTF and glm store matrices column by column, so e / 4 is the column and e % 4 the row:
    // element 13 lands in column 3, row 1, the y of the translation.
    for (std::size_t j = 0; j < skin.joints.size(); ++j)
        for (int e = 0; e < 16; ++e) skin.inverseBind[j][e / 4][e % 4] = matrices[j * 16 + static_cast<std::size_t>(e)];
    return true;
}

// A vertex naming a joint past its skin's end would read outside the palette on the GPU: refused when
// it carries weight, pointed at joint 0 when it does not.
bool JointsFit(ModelAsset& model, std::string& error) {
    // The limit depends on which skin a node pairs with a mesh, so the check goes by node and
    // needs nodes and meshes to be read already. A mesh shared by several skinned nodes has to fit
    // each of their skins.
    for (const ModelNode& node : model.nodes) {
        if (node.mesh < 0 || node.skin < 0) continue;
        const std::size_t joints = model.skins[static_cast<std::size_t>(node.skin)].joints.size();
        for (ModelPrimitive& primitive : model.meshes[static_cast<std::size_t>(node.mesh)].primitives)
            for (ModelVertex& vertex : primitive.vertices)
                for (int c = 0; c < 4; ++c) {
                    if (vertex.joints[c] < joints) continue;
                    if (vertex.weights[c] == 0) {
                        // The zero weight cancels the joint's effect, so changing the number
                        // leaves the vertex where it was while keeping the lookup in range.
                        vertex.joints[c] = 0;
                        continue;
                    }
                    error = "node '" + node.name + "' skins a vertex with joint " + std::to_string(vertex.joints[c]) +
                            " of a skin with " + std::to_string(joints);
                    return false;
                }
    }
    return true;
}
}  // namespace

bool ReadSkins(const tinygltf::Model& gltf, ModelAsset& model, std::string& error) {
    // Skins keep their glTF positions, since nodes refer to them by number.
    model.skins.resize(gltf.skins.size());
    for (std::size_t i = 0; i < gltf.skins.size(); ++i)
        if (!ReadSkin(gltf, i, model.skins[i], error)) return false;
    return JointsFit(model, error);
}
}  // namespace model_decode
