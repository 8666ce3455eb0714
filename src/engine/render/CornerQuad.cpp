/*
 * Uploads six corner points to a static buffer and records them as attribute 0 of a new vertex
 * array.
 */
#include "engine/render/CornerQuad.h"

#include <epoxy/gl.h>

namespace gl {
void MakeCornerQuad(const float (&corners)[12], unsigned& vao, unsigned& buffer) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &buffer);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Captures the buffer bound above, so that binding must come first.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
}
}  // namespace gl
