/*
 * Compiles and links shader programs, putting a header that suits the current kind of context
 * before every source. Errors from both shaders and from linking collect in one string, and its
 * growth is what marks a build as failed.
 */
#include "engine/render/GlProgram.h"

#include <epoxy/gl.h>

#include <cstring>

namespace {
const char* Header() {
    // Chosen once, at the first call, so a GL context must be current by then.
    static const char* header = epoxy_is_desktop_gl() ? "#version 330 core\n"
                                                      : "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                                        "precision highp sampler2D;\nprecision highp sampler2DShadow;\n";
    return header;
}

unsigned Compile(GLenum kind, const char* source, const char* defines, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    // GLSL wants the version line before anything else, so the header leads and the defines follow
    // it.
    const char* parts[3] = {Header(), defines, source};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint done = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &done);
    if (!done) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error += std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log;
    }
    return shader;
}
}  // namespace

namespace gl {
unsigned BuildProgram(const char* vertex, const char* fragment, const char* defines, std::string& error) {
    // The caller's string may already hold text, so failure is judged by growth and not by being
    // non-empty.
    const std::size_t before = error.size();
    const unsigned vs = Compile(GL_VERTEX_SHADER, vertex, defines, error);
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, fragment, defines, error);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only flagged for deletion and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint done = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &done);
    // After a compile error the link fails as a consequence, and its log would add nothing.
    if (!done && error.size() == before) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error += std::string("link: ") + log;
    }
    if (error.size() != before) {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

int Uniform(unsigned program, const char* name) { return glGetUniformLocation(program, name); }

bool SoftwareRenderer() {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe"));
}
}  // namespace gl
