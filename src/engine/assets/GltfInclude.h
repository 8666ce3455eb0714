#pragma once
// tinygltf as this folder uses it: no file system (a model carries all its data inside the .glb),
// no picture codec of its own (ImageDecode does that, with our limits), nlohmann JSON.
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <tiny_gltf.h>
