#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Fireworks {

// The stored "Graphics" choice (Auto, Low, High). Without a button it puts
// the choice on the scene at start, so it sits on an object that exists from
// the start; on the settings window's button it also cycles the choice on
// each tap, stores it at once and shows it on the label.
class GraphicsSetting : public Engine::Component {
public:
    static constexpr std::string_view GRAPHICS = "Graphics";

    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Text> label;

    // The stored choice: 0 Auto (the default), 1 Low, 2 High; any other value reads as Auto.
    static Engine::EnGraphicsQuality Stored();
    // "Graphics: Auto", "Graphics: Low" or "Graphics: High".
    static std::string Caption(Engine::EnGraphicsQuality quality);

    void Start() override;
    // Auto, then Low, then High, then Auto again.
    void ButtonGraphics();

private:
    void Apply(Engine::EnGraphicsQuality quality);
};

}  // namespace Fireworks
