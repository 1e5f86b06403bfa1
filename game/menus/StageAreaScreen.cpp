/*
 * Swaps the launch environment and its ambient loop through asynchronous loads. SelectArea puts
 * the shown environment away, numbers the request and starts the load; Complete then either shows
 * the new one, restores the old one or drops a late arrival. The chosen index is kept in the save
 * store separately: SelectArea does not write it, so a caller that wants the choice remembered
 * also calls SetCurrentAreaIndex.
 */
#include "game/menus/StageAreaScreen.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/audio/AudioManager.h"
#include "framework/save/SaveManager.h"
#include "game/menus/AreaView.h"

namespace Fireworks {

using Tamber::Audio::AudioManager;
using Tamber::Save::SaveManager;

int StageAreaScreen::GetCurrentAreaIndex() const { return SaveManager::GetKey(INDEX_CURRENT_AREA, 0); }

void StageAreaScreen::SetCurrentAreaIndex(int _index) { SaveManager::SetKey(INDEX_CURRENT_AREA, _index); }

int StageAreaScreen::GetShownAreaIndex() const {
    if (areaViews.empty()) return -1;
    const int stored = GetCurrentAreaIndex();
    // With 3 entries, a stored 2 gives 2, while a stored 3 or -1 gives 0.
    return stored >= 0 && stored < static_cast<int>(areaViews.size()) ? stored : 0;
}

void StageAreaScreen::Start() {
    const int index = GetShownAreaIndex();
    if (index < 0) return;
    if (const AreaView* view = areaViews[static_cast<std::size_t>(index)].Get())
        SelectArea(view->data.model, view->data.ambientKey);
}

void StageAreaScreen::SelectArea(const Engine::AssetRef& _asset, std::string_view _ambientKey) {
    if (spawnedArea) {
        // Two pending choices in a row keep the one that was last on screen to fall back on.
        if (putAway) GetScene().Destroy(*putAway);
        putAway = spawnedArea;
        putAway->SetActive(false);
        spawnedArea = {};
    }
    // Counted up before the load starts, so that even a load completing within the call finds its
    // own number current.
    const std::uint64_t request = ++lastRequest;
    Engine::Ref<StageAreaScreen> self(this);
    Engine::Scene* scene = &GetScene();
    // The key is copied into a string because the caller's view may not outlive the load. The
    // scene is captured on its own so that an instance arriving after this screen is gone can
    // still be destroyed.
    GetScene().Assets().Instantiate(
        _asset, [self, scene, request, key = std::string(_ambientKey)](Engine::GameObject* instance) {
            if (self) {
                self->Complete(request, instance, key);
            } else if (instance) {
                scene->Destroy(*instance);
            }
        });
}

void StageAreaScreen::Complete(std::uint64_t request, Engine::GameObject* instance, const std::string& ambientKey) {
    // Tested before the null check: a failed older load must not bring the old environment back
    // while a newer one is pending. If requests 2 and 3 overlap, 2 is dropped whichever completes
    // first.
    if (request != lastRequest) {
        // The player has chosen again since: this environment would only flash up.
        if (instance) GetScene().Destroy(*instance);
        return;
    }
    if (!instance) {
        Engine::Log::Debug("The launch area did not load; keeping the one shown before");
        if (putAway) {
            spawnedArea = putAway;
            putAway = {};
            spawnedArea->SetActive(true);
        }
        return;
    }
    if (spawnedArea) GetScene().Destroy(*spawnedArea);
    if (putAway) GetScene().Destroy(*putAway);
    putAway = {};
    spawnedArea = instance;
    Engine::Transform& placed = instance->GetTransform();
    placed.SetParent(areaParent.Get(), true);
    // Reset after the parenting, because local values are relative to the parent; the quaternion
    // is the identity, w first.
    placed.SetLocalPosition(glm::vec3(0.0f));
    placed.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    // Reached only by a successful current load, so a failed one leaves the old loop playing.
    AudioManager::Delete(ambient);
    ambient = AudioManager::Play(ambientKey, AudioManager::EnAudioType::MUSIC, true);
}

}  // namespace Fireworks
