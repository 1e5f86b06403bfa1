/*
 * Fetches the anchor pair from the shared manager and sets it only when this object's transform is
 * a RectTransform.
 */
#include "framework/notch/NotchClient.h"

#include "engine/ui/RectTransform.h"
#include "framework/notch/NotchManager.h"

namespace Tamber::Notch {

void NotchClient::ApplySafeArea() {
    auto* rect = dynamic_cast<Engine::RectTransform*>(&GetTransform());
    if (!rect) return;
    const NotchManager::Anchors anchors = NotchManager::Instance().GetAnchors();
    rect->SetAnchors(anchors.first, anchors.second);
}

}  // namespace Tamber::Notch
