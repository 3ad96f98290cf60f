/*
 * Turns two GLSL bodies into a linked program, putting the same header in front of each because
 * GLSL wants #version before any other code. Both shaders are compiled first and then linked; the
 * first step that fails puts its log in `error` and the build returns 0. The calls need a current
 * GL context on the calling thread.
 */
#include "platform/render/gl_program.hpp"

#include "platform/render/gl_api.hpp"

namespace sy {
namespace {

GLuint compile(GLenum kind, const std::string& src, std::string& error) {
    const char* text = src.c_str();
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[1024] = {};
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        error = buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

std::string glsl_header() {
    return epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

unsigned build_gl_program(const std::string& header, const std::string& vs_body, const std::string& fs_body,
                          std::string& error) {
    const GLuint v = compile(GL_VERTEX_SHADER, header + vs_body, error);
    // Skipped once the vertex shader has failed, so `error` keeps that first message.
    const GLuint f = v ? compile(GL_FRAGMENT_SHADER, header + fs_body, error) : 0;
    GLuint p = 0;
    if (v && f) {
        p = glCreateProgram();
        glAttachShader(p, v);
        glAttachShader(p, f);
        glLinkProgram(p);
        GLint ok = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &ok);
        if (!ok) {
            char buf[1024] = {};
            glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
            error = buf;
            glDeleteProgram(p);
            p = 0;
        }
    }
    // A program keeps its attached shaders alive, so after a good link this only marks them to go
    // with it.
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return p;
}

}  // namespace sy
