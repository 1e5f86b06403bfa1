/*
 * Reads the stored shadow choice and sets a light's shadow mode from it; a null light is skipped.
 */
#include "game/menus/ShadowSetting.h"

#include "framework/save/SaveManager.h"

namespace Fireworks {

bool ShadowSetting::IsOn() { return Tamber::Save::SaveManager::GetKey(SHADOW, 1) == 1; }

void ShadowSetting::Apply(Engine::Light* light, Engine::EnLightShadows enabledType) {
    if (light) light->shadows = IsOn() ? enabledType : Engine::EnLightShadows::NONE;
}

}  // namespace Fireworks
