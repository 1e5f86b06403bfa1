#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace Tamber::UI {

// Makes a button close the topmost window, by scene setup alone. The scene's
// follow-up runs at the tap, before the window starts to close.
class UtilitCloseWindow : public Engine::Component {
public:
    Engine::Ref<Engine::Button> buttonCloseWindow;
    Engine::Event<> onComplete;  // scene-configured follow-up; empty by default

    void Start() override;
};

}  // namespace Tamber::UI
