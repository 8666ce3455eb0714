#pragma once
// Building shader programs from the sources in ShaderSources.h. Every source is written once for
// both desktop OpenGL 3.3 core and OpenGL ES 3.0: the version line and precision come from here.
#include <string>

namespace gl {
// Compiles and links `vertex` and `fragment`, each preceded by the version line and `defines`
// (lines such as "#define SKINNED\n"). On failure, returns 0 and appends the driver's log to `error`.
unsigned BuildProgram(const char* vertex, const char* fragment, const char* defines, std::string& error);
// A uniform's location, or -1 when the driver removed it as unused.
int Uniform(unsigned program, const char* name);
// Whether the context draws on the CPU (llvmpipe, softpipe): the view then saves on pixels.
bool SoftwareRenderer();
}  // namespace gl
