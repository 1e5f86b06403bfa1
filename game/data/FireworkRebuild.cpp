/*
 * Builds a firework in two chained requests: the tube copy arrives first, and its callback asks
 * for the cap copy. The catalogue tube is looked up at once, so a record without one returns false
 * and neither callback is called. From then on each arrival checks that the firework is still
 * wanted. The scene pointer and _wanted travel inside the callbacks, so the scene and whatever
 * _wanted refers to must still exist when the copies arrive.
 */
#include "game/data/FireworkRebuild.h"

#include <string>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/data/FireworkCraftingData.h"
#include "game/data/ItemsDataBase.h"

namespace Fireworks {

namespace {

std::string Describe(const SaveData& record) {
    return "tube (" + std::to_string(record.tubeIndex.group) + ", " + std::to_string(record.tubeIndex.item) + ")";
}

}  // namespace

bool RebuildFirework(Engine::Scene& _scene, const SaveData& _record, std::function<bool()> _wanted,
                     std::function<void(FireworkCraftingData&)> _onTube) {
    const ItemsDataBase& catalogue = ItemsDataBase::Instance();
    const ItemData* tube = _record.TubeItem(catalogue);
    if (!tube) {
        Engine::Log::Debug("Firework record names no catalogue tube: " + Describe(_record));
        return false;
    }
    // The record may change (a sale clears it) before the copies arrive; the cap is chosen from this copy.
    SaveData record = _record;
    Engine::Scene* scene = &_scene;
    _scene.Assets().Instantiate(tube->model, [scene, record, wanted = std::move(_wanted),
                                              onTube = std::move(_onTube)](Engine::GameObject* copy) {
        if (!copy) return;
        auto* model = copy->GetComponent<FireworkCraftingData>();
        if (!model || !wanted()) {
            if (!model) Engine::Log::Debug("Tube template without a firework model: " + Describe(record));
            scene->Destroy(*copy);
            return;
        }
        onTube(*model);
        // Needs the live model, because a record with a negative cap group takes the cap from the
        // model's own steps; null leaves the tube without a cap.
        const ItemData* cap = record.CapItem(ItemsDataBase::Instance(), *model);
        if (!cap) return;
        // The tube can be destroyed while the cap loads, so a Ref is kept and the model is looked
        // up again through it.
        Engine::Ref<Engine::Transform> firework(&model->GetTransform());
        scene->Assets().Instantiate(cap->model, [scene, firework, wanted](Engine::GameObject* capCopy) {
            if (!capCopy) return;
            if (!firework || firework->GetGameObject().IsDestroying() || !wanted()) {
                scene->Destroy(*capCopy);
                return;
            }
            Engine::Transform& capTransform = capCopy->GetTransform();
            capTransform.SetParent(firework.Get(), false);
            const auto* owner = firework->GetGameObject().GetComponent<FireworkCraftingData>();
            const Engine::Transform* seat = owner ? owner->capPosition.Get() : nullptr;
            capTransform.SetLocalPosition(seat ? seat->LocalPosition() : glm::vec3(0.0f));
            capTransform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        });
    });
    return true;
}

}  // namespace Fireworks
