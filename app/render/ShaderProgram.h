#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "app/render/Gl.h"

namespace App {

// One linked GL program. Sources are written once in GLSL ES 3.00 style
// without a version line; the line for the target is put in front (desktop:
// "#version 330 core", browser and phones: "#version 300 es").
class ShaderProgram {
public:
    static constexpr std::string_view DESKTOP_VERSION = "#version 330 core\n";
    static constexpr std::string_view WEB_VERSION = "#version 300 es\n";
#ifdef __EMSCRIPTEN__
    static constexpr std::string_view TARGET_VERSION = WEB_VERSION;
#else
    static constexpr std::string_view TARGET_VERSION = DESKTOP_VERSION;
#endif

    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; false with the driver's log in error (prefixed by name) on failure.
    bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
               std::string* error, std::string_view versionLine = TARGET_VERSION);
    // Build in two halves, so that a driver that compiles on its own threads (KHR_parallel_shader_compile)
    // works while the caller does something else: Begin hands the sources over and asks nothing back;
    // Finish waits for the result and reports it as Build does. Finish without Begin is false.
    void Begin(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
               std::string_view versionLine = TARGET_VERSION);
    bool Finish(std::string* error);
    // Whether Finish would return without waiting: always true without the extension (see Gl::parallelCompile).
    bool Done() const;
    void Use() const { Gl::UseProgram(program); }
    GLuint Handle() const { return program; }

    // Setters for the program in use; a name the program does not have is ignored.
    void Set(const char* uniform, int value);
    void Set(const char* uniform, float value);
    void Set(const char* uniform, const glm::vec2& value);
    void Set(const char* uniform, const glm::vec3& value);
    void Set(const char* uniform, const glm::vec4& value);
    void Set(const char* uniform, const glm::mat3& value);
    void Set(const char* uniform, const glm::mat4& value);

private:
    GLint Location(const char* uniform);

    GLuint program = 0;
    // Between Begin and Finish: the program being linked and its shaders.
    GLuint pending = 0, pendingVertex = 0, pendingFragment = 0;
    std::string pendingName;
    std::unordered_map<std::string, GLint> locations;
};

}  // namespace App
