#include "app/render/ShaderProgram.h"

#include <vector>

#include <glm/gtc/type_ptr.hpp>

namespace App {

namespace {

GLuint Compile(GLenum kind, std::string_view versionLine, std::string_view source, std::string* log) {
    const GLuint shader = Gl::CreateShader(kind);
    const char* parts[] = {versionLine.data(), source.data()};
    const GLint lengths[] = {static_cast<GLint>(versionLine.size()), static_cast<GLint>(source.size())};
    Gl::ShaderSource(shader, 2, parts, lengths);
    Gl::CompileShader(shader);
    GLint ok = GL_FALSE;
    Gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    Gl::GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    Gl::GetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    *log = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + text.data();
    Gl::DeleteShader(shader);
    return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program) Gl::DeleteProgram(program);
}

bool ShaderProgram::Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                          std::string* error, std::string_view versionLine) {
    std::string log;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, versionLine, vertexSource, &log);
    const GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, versionLine, fragmentSource, &log) : 0;
    if (!vertex || !fragment) {
        if (vertex) Gl::DeleteShader(vertex);
        if (error) *error = std::string(name) + ": " + log;
        return false;
    }
    const GLuint linked = Gl::CreateProgram();
    Gl::AttachShader(linked, vertex);
    Gl::AttachShader(linked, fragment);
    Gl::LinkProgram(linked);
    Gl::DeleteShader(vertex);
    Gl::DeleteShader(fragment);
    GLint ok = GL_FALSE;
    Gl::GetProgramiv(linked, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        Gl::GetProgramiv(linked, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
        Gl::GetProgramInfoLog(linked, static_cast<GLsizei>(text.size()), nullptr, text.data());
        if (error) *error = std::string(name) + ": link: " + text.data();
        Gl::DeleteProgram(linked);
        return false;
    }
    if (program) Gl::DeleteProgram(program);
    program = linked;
    locations.clear();
    return true;
}

GLint ShaderProgram::Location(const char* uniform) {
    auto found = locations.find(uniform);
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
