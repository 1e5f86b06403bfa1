#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/stages/Stage.h"

namespace Fireworks {

class AreaView;

// The stage of choosing the launch area. It keeps exactly one environment
// loaded under areaParent with its ambient loop; the stored area is loaded at
// start, before the area screen is ever opened.
class StageAreaScreen : public Stage {
public:
    static constexpr std::string_view INDEX_CURRENT_AREA = "IndexCurrentArea";

    std::string_view StageName() const override { return "StageAreaScreen"; }

    Engine::Ref<Engine::Transform> areaParent;  // scene setting; none: environments stay at the root
    // The area screen's entries in display order; an area's index is its position here.
    std::vector<Engine::Ref<AreaView>> areaViews;
    Engine::Ref<Engine::GameObject> spawnedArea;  // the environment shown now; none while a load is on its way
    Engine::Ref<Engine::AudioSource> ambient;     // the playing ambient loop

    // The stored "IndexCurrentArea", default 0, as stored (it may name no entry).
    int GetCurrentAreaIndex() const;
    void SetCurrentAreaIndex(int _index);
    // The entry the game shows: the stored index when it names an entry of
    // areaViews, else 0 (the stored value is left alone). -1 without entries.
    int GetShownAreaIndex() const;

    // Puts the shown environment away at once and loads _asset. When the load
    // completes, the put-away environment is destroyed, the new one is placed
    // at areaParent's origin, and the old ambient loop gives way to
    // _ambientKey (music, looping). Only the latest request is shown: an
    // earlier load that completes later is dropped. A load that fails brings
    // the put-away environment back and keeps its ambient loop.
    void SelectArea(const Engine::AssetRef& _asset, std::string_view _ambientKey);

    // Loads the stored area.
    void Start() override;

private:
    void Complete(std::uint64_t request, Engine::GameObject* instance, const std::string& ambientKey);

    // The environment shown before the pending load, inactive, kept to fall back on.
    Engine::Ref<Engine::GameObject> putAway;
    std::uint64_t lastRequest = 0;
};

}  // namespace Fireworks
