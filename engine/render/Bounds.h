#pragma once

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Engine {

// An axis-aligned box. An empty box (the default) holds no point; adding the
// first point makes it that point.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    bool empty = true;

    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
    void Encapsulate(const glm::vec3& point) {
        if (empty) {
            min = max = point;
            empty = false;
        } else {
            min = glm::min(min, point);
            max = glm::max(max, point);
        }
    }
    void Encapsulate(const Bounds& other) {
        if (other.empty) return;
        Encapsulate(other.min);
        Encapsulate(other.max);
    }
    // The box around this one's eight corners after the transform; empty stays empty.
    Bounds Transformed(const glm::mat4& transform) const {
        Bounds out;
        if (empty) return out;
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
            out.Encapsulate(glm::vec3(transform * glm::vec4(corner, 1.0f)));
        }
        return out;
    }
};

}  // namespace Engine
