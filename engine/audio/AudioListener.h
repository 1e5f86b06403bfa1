#pragma once

#include "engine/core/Component.h"

namespace Engine {

// The ears of the scene, usually on the main camera: 3D sources are panned
// by where they are relative to its pose (+X is to the right) and attenuated
// by their distance from it. With several, the one enabled first is heard
// from; with none, the world origin looking down +Z is.
class AudioListener : public Component {
public:
    ~AudioListener() override;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool listed = false;
};

}  // namespace Engine
