#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace Tamber::UI {

// Makes a button go back to the main screen, by scene setup alone. The
// scene's follow-up runs once the main screen has finished appearing.
class UtilitBackToMainScreen : public Engine::Component {
public:
    Engine::Ref<Engine::Button> buttonBackToMainScreen;
    Engine::Event<> onComplete;  // scene-configured follow-up; empty by default

    void Start() override;
};

}  // namespace Tamber::UI
