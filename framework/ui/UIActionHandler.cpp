#include "framework/ui/UIActionHandler.h"

#include "engine/core/Ref.h"

namespace Tamber::UI {

void UIActionHandler::Awake() {
    // The subscriptions outlive this component when no UI manager is left to
    // remove them (OnDestroy); through the Ref they then call nothing.
    const Engine::Ref<UIActionHandler> self(this);
    moneySubscription = UIManager::OnChangeViewMoney.Add([self](const UIManager::ElementState& _state) {
        if (UIActionHandler* handler = self.Get()) handler->ChangeViewMoney(_state);
    });
    customSubscription =
        UIManager::OnChangeViewCustomElements.Add([self](const std::vector<UIManager::CustomElement>& _elements) {
            if (UIActionHandler* handler = self.Get()) handler->ChangeCustomElement(_elements);
        });
}

void UIActionHandler::OnDestroy() {
    if (!UIManager::HasInstance()) return;
    UIManager::OnChangeViewMoney.Remove(moneySubscription);
    UIManager::OnChangeViewCustomElements.Remove(customSubscription);
}

const UIManager::CustomElement* UIActionHandler::GetElementByName(const std::vector<UIManager::CustomElement>& _list,
                                                                  std::string_view _name) {
    for (const UIManager::CustomElement& element : _list)
        if (element.name == _name) return &element;
    return nullptr;
}

}  // namespace Tamber::UI
