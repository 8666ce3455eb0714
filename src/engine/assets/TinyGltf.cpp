// The one compiled copy of tinygltf. Its writer uses file streams even without its file system.
#include <fstream>

#define TINYGLTF_IMPLEMENTATION
#include "engine/assets/GltfInclude.h"
