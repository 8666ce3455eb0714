#pragma once
// A quad drawn as two triangles from six 2D corners: the UI's unit rectangle and the particles'
// billboard both start from one.

namespace gl {
// Makes a vertex array with the corners (x, y pairs) at attribute 0 and leaves it bound, so the
// caller can add attributes of its own before unbinding it.
void MakeCornerQuad(const float (&corners)[12], unsigned& vao, unsigned& buffer);
}  // namespace gl
