#include "framework/ui/UIActionHandler.h"

#include "engine/core/Ref.h"

namespace Tamber::UI {

void UIActionHandler::Awake() {
    // Tied to this component: the subscriptions end with it even when no UI
    // manager is left to remove them in OnDestroy.
    moneySubscription = UIManager::OnChangeViewMoney.Add(
        *this, [this](const UIManager::ElementState& _state) { ChangeViewMoney(_state); });
    customSubscription = UIManager::OnChangeViewCustomElements.Add(
        *this, [this](const std::vector<UIManager::CustomElement>& _elements) { ChangeCustomElement(_elements); });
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
