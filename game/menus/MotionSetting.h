#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Fireworks {

// The stored "Motion" choice: Full lets big breaks jolt the camera, Reduced
// keeps it still. Without a button it puts the choice on the scene at start,
// so it sits on an object that exists from the start; on the settings
// window's button it also flips the choice on each tap, stores it at once and
// shows it on the label.
class MotionSetting : public Engine::Component {
public:
    static constexpr std::string_view MOTION = "Motion";

    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Text> label;

    // Whether the stored choice (default 1) is Full: 1 is Full, any other value Reduced.
    static bool IsFull();
    // "Motion: Full" or "Motion: Reduced".
    static std::string Caption(bool full);

    void Start() override;
    void ButtonMotion();

private:
    void Apply(bool full);
};

}  // namespace Fireworks
