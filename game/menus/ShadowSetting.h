#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Light.h"

namespace Fireworks {

// Puts the stored shadow choice on the main light when the game starts. It
// sits on an object that exists from the start, because the settings window
// starts only when it is first opened.
class ShadowSetting : public Engine::Component {
public:
    static constexpr std::string_view SHADOW = "Shadow";

    Engine::Ref<Engine::Light> mainLight;
    Engine::EnLightShadows enabledShadowsType = Engine::EnLightShadows::SOFT;  // the mode while shadows are on

    // Whether the stored "Shadow" (default 1) reads as on: 1 is on, any other value off.
    static bool IsOn();
    // Sets the light's mode from the stored choice: enabledType when on, NONE when off.
    static void Apply(Engine::Light* light, Engine::EnLightShadows enabledType);

    void Start() override { Apply(mainLight.Get(), enabledShadowsType); }
};

}  // namespace Fireworks
