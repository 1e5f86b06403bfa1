#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "framework/ui/UIManager.h"

namespace Tamber::UI {

// Base of components that follow the view in front: at creation it subscribes
// ChangeViewMoney and ChangeCustomElement to the UI manager's class-wide
// events (it learns the state at the next view change, not the current one).
// A subclass with creation work of its own calls UIActionHandler::Awake first.
class UIActionHandler : public Engine::Component {
public:
    void Awake() override;
    // Unsubscribes only while a UI manager is registered; never finds or creates one.
    void OnDestroy() override;

    virtual void ChangeViewMoney(const UIManager::ElementState& _state) = 0;
    virtual void ChangeCustomElement(const std::vector<UIManager::CustomElement>& _elements) = 0;

    // The first element whose name equals _name exactly (case-sensitive), or nullptr.
    static const UIManager::CustomElement* GetElementByName(const std::vector<UIManager::CustomElement>& _list,
                                                            std::string_view _name);

private:
    Engine::EventToken moneySubscription = 0;
    Engine::EventToken customSubscription = 0;
};

}  // namespace Tamber::UI
