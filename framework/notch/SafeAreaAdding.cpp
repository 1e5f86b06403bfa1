/*
 * Converts a notch band from screen pixels to canvas units and adds it to the height of the
 * object's own rectangle.
 */
#include "framework/notch/SafeAreaAdding.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/notch/NotchManager.h"

namespace Tamber::Notch {

void SafeAreaAdding::AddSafeArea() {
    auto* rect = dynamic_cast<Engine::RectTransform*>(&GetTransform());
    if (!rect) return;
    NotchManager& notch = NotchManager::Instance();
    const float pixels = typeArea == EnTypeArea::UP ? notch.GetUpOffset() : notch.GetDownOffset();
    float units = pixels;
    if (const Engine::Canvas* canvas = rect->RootCanvas()) {
        const float scale = canvas->ScaleFactor();
        // At a scale factor of 2, a 90-pixel band adds 45 units.
        if (scale > 0.0f) units = pixels / scale;
    }
    // Adds to the current size, so each further call would grow the rectangle again.
    rect->SetSizeDelta(rect->SizeDelta() + glm::vec2(0.0f, units));
}

}  // namespace Tamber::Notch
