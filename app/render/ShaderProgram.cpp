/*
 * Turns a vertex and a fragment source into a linked GL program and sets its uniforms. Begin
 * leaves the new program and its two shaders in the pending fields; Finish collects the result and
 * either makes it the current program or deletes it. Build is the two in a row. A failed Finish
 * leaves the current program and its cached uniform locations untouched, so a rebuild can fail
 * without losing what was there.
 */
#include "app/render/ShaderProgram.h"

#include <vector>

#include <glm/gtc/type_ptr.hpp>

namespace App {

namespace {

// The version line goes in as a separate first string, because GLSL wants #version before
// everything else. Explicit lengths are passed since a string_view need not end in a null.
GLuint Compile(GLenum kind, std::string_view versionLine, std::string_view source) {
    const GLuint shader = Gl::CreateShader(kind);
    const char* parts[] = {versionLine.data(), source.data()};
    const GLint lengths[] = {static_cast<GLint>(versionLine.size()), static_cast<GLint>(source.size())};
    Gl::ShaderSource(shader, 2, parts, lengths);
    Gl::CompileShader(shader);
    return shader;
}

// The compile log of a shader that failed, or empty when it compiled.
std::string CompileFailure(GLuint shader, GLenum kind) {
    GLint ok = GL_FALSE;
    Gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return {};
    GLint length = 0;
    Gl::GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing null and is 0 without a log; one zeroed char at least
    // keeps text.data() a valid empty string.
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    Gl::GetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + text.data();
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    // Finish comes first: it frees the pending shaders, and a link that succeeded lands in
    // program, which the next line deletes.
    if (pending) Finish(nullptr);
    if (program) Gl::DeleteProgram(program);
}

bool ShaderProgram::Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                          std::string* error, std::string_view versionLine) {
    Begin(name, vertexSource, fragmentSource, versionLine);
    return Finish(error);
}

void ShaderProgram::Begin(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                          std::string_view versionLine) {
    // Settles an earlier Begin before its handles are overwritten; if that one linked, it becomes
    // the current program.
    if (pending) Finish(nullptr);
    pendingName = name;
    pendingVertex = Compile(GL_VERTEX_SHADER, versionLine, vertexSource);
    pendingFragment = Compile(GL_FRAGMENT_SHADER, versionLine, fragmentSource);
    // Linked straight away: a failed compile only fails the link, and the logs are read in Finish.
    pending = Gl::CreateProgram();
    Gl::AttachShader(pending, pendingVertex);
    Gl::AttachShader(pending, pendingFragment);
    Gl::LinkProgram(pending);
}

bool ShaderProgram::Done() const {
    if (!pending || !Gl::parallelCompile) return true;
    GLint done = GL_FALSE;
    Gl::GetProgramiv(pending, GL_COMPLETION_STATUS_KHR, &done);
    return done == GL_TRUE;
}

bool ShaderProgram::Finish(std::string* error) {
    if (!pending) {
        if (error) *error = "shader program: nothing was begun";
        return false;
    }
    const GLuint linked = pending;
    // Cleared before the checks, so success and failure both leave nothing pending.
    pending = 0;
    std::string log = CompileFailure(pendingVertex, GL_VERTEX_SHADER);
    // Only the first failure is reported, the vertex shader's before the fragment shader's.
    if (log.empty()) log = CompileFailure(pendingFragment, GL_FRAGMENT_SHADER);
    // GL keeps an attached shader alive until its program goes, so deleting here does not disturb
    // the link.
    Gl::DeleteShader(pendingVertex);
    Gl::DeleteShader(pendingFragment);
    pendingVertex = pendingFragment = 0;
    GLint ok = GL_FALSE;
    if (log.empty()) Gl::GetProgramiv(linked, GL_LINK_STATUS, &ok);
    if (log.empty() && ok != GL_TRUE) {
        GLint length = 0;
        Gl::GetProgramiv(linked, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
        Gl::GetProgramInfoLog(linked, static_cast<GLsizei>(text.size()), nullptr, text.data());
        // The prefix keeps log non-empty even when the driver gives no text, and the test below
        // relies on that to see the failure.
        log = std::string("link: ") + text.data();
    }
    if (!log.empty()) {
        if (error) *error = pendingName + ": " + log;
        Gl::DeleteProgram(linked);
        return false;
    }
    if (program) Gl::DeleteProgram(program);
    program = linked;
    // Locations belong to one linked program, so the old ones may not carry over.
    locations.clear();
    return true;
}

GLint ShaderProgram::Location(const char* uniform) {
    auto found = locations.find(uniform);
    // A missing uniform is cached too, as -1, which the GL uniform calls silently ignore.
    if (found == locations.end()) found = locations.emplace(uniform, Gl::GetUniformLocation(program, uniform)).first;
    return found->second;
}

void ShaderProgram::Set(const char* uniform, int value) { Gl::Uniform1i(Location(uniform), value); }
void ShaderProgram::Set(const char* uniform, float value) { Gl::Uniform1f(Location(uniform), value); }
void ShaderProgram::Set(const char* uniform, const glm::vec2& v) { Gl::Uniform2f(Location(uniform), v.x, v.y); }
void ShaderProgram::Set(const char* uniform, const glm::vec3& v) { Gl::Uniform3f(Location(uniform), v.x, v.y, v.z); }
void ShaderProgram::Set(const char* uniform, const glm::vec4& v) {
    Gl::Uniform4f(Location(uniform), v.x, v.y, v.z, v.w);
}
void ShaderProgram::Set(const char* uniform, const glm::mat3& m) {
    Gl::UniformMatrix3fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(m));
}
void ShaderProgram::Set(const char* uniform, const glm::mat4& m) {
    Gl::UniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace App
