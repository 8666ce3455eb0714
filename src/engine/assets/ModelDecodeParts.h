#pragma once
// The steps of DecodeModel, each reading one part of a parsed glTF file into a ModelAsset. Each
// returns false with `error` set at the first thing it refuses.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/GltfInclude.h"
#include "engine/assets/ModelAsset.h"

namespace model_decode {
// An accessor's elements as floats (integer types scaled to 0..1 or -1..1 when normalized), exactly
// `components` per element, after checking that every byte read lies inside its buffer.
bool ReadFloats(const tinygltf::Model& gltf, int accessor, int components, std::vector<float>& out, std::string& error);
bool ReadIndices(const tinygltf::Model& gltf, int accessor, std::vector<uint32_t>& out, std::string& error);
// The bytes of a buffer view, checked against its buffer.
bool ViewBytes(const tinygltf::Model& gltf, int view, const uint8_t*& data, std::size_t& size, std::string& error);

bool ReadNodes(const tinygltf::Model& gltf, ModelAsset& model, std::string& error);
bool ReadMeshes(const tinygltf::Model& gltf, ModelAsset& model, std::string& error);
bool ReadMaterials(const tinygltf::Model& gltf, ModelAsset& model, std::string& error);
bool ReadSkins(const tinygltf::Model& gltf, ModelAsset& model, std::string& error);
bool ReadClips(const tinygltf::Model& gltf, ModelAsset& model, std::string& error);

// Per-vertex tangents from the triangles' UV directions, for meshes exported without them.
void GenerateTangents(std::vector<ModelVertex>& vertices, const std::vector<uint32_t>& indices);
void GenerateNormals(std::vector<ModelVertex>& vertices, const std::vector<uint32_t>& indices);
}  // namespace model_decode
