#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "framework/ui/UIManager.h"

namespace Tamber::UI {

// Describes a screen or window: the states its header elements take while it is in front.
class UIViewData final : public Engine::Component {
public:
    UIManager::ElementState moneyElement;                  // SHOW, opaque white, no sprite by default
    std::vector<UIManager::CustomElement> customElements;  // empty by default
};

}  // namespace Tamber::UI
