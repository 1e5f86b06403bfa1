/*
 * Paints an icon onto a powder cup and runs the pour that empties it. The pour is a coroutine: it
 * spawns lumps one after another, lets each fly to the finish position and destroys it there, then
 * shrinks the cup and destroys the cup's own object. The timing comes from the cup's template
 * settings; with the defaults the lumps take about 0.5 s and the shrinking 0.3 s.
 */
#include "game/stages/CupData.h"

#include <cstddef>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tweens.h"
#include "framework/audio/AudioManager.h"
#include "game/picking/MovableItem.h"

namespace Fireworks {

using Tamber::Audio::AudioManager;

void CupData::SetPreview(const Engine::Sprite* _icon) {
    if (!meshRenderer || !_icon) return;
    // Own copies first: the template and the other cups keep their pictures.
    const std::vector<Engine::Material*>& materials = meshRenderer->GetMaterials();
    if (materialIndex < 0 || static_cast<std::size_t>(materialIndex) >= materials.size()) return;
    Engine::Material& material = *materials[static_cast<std::size_t>(materialIndex)];
    material.SetTexture(Engine::Material::MAIN_TEX, _icon->GetTexture());
    const glm::vec2 size = _icon->Size();
    material.SetVector("_Size", {size.x, size.y, 0.0f, 0.0f});
    // Icons are cut from shared atlases: the uvs must land on the icon's own rectangle.
    const Engine::Rect uv = _icon->UvRect();
    // Scale goes first, then offset: an icon a quarter of the atlas wide that starts at 0.5 maps u
    // from 0..1 to 0.5..0.75.
    material.SetVector(Engine::Material::MAIN_TEX_ST, {uv.width, uv.height, uv.x, uv.y});
}

void CupData::Pour(Engine::Ref<Engine::Transform> _animationFinishPosition) {
    StartRoutine(AnimationFilling(std::move(_animationFinishPosition)));
}

Engine::Routine CupData::AnimationFilling(Engine::Ref<Engine::Transform> _animationFinishPosition) {
    Engine::Ref<Engine::AudioSource> sound = AudioManager::Play("Powder", AudioManager::EnAudioType::SOUND, true);
    Engine::Scene& scene = GetScene();
    for (std::int32_t i = 0; i < numberViewsForAnimation; ++i) {
        if (powderPrefab) {
            const Engine::Transform& from = powderSpawnPoint ? *powderSpawnPoint : GetTransform();
            Engine::GameObject& lump = powderPrefab->Spawn(scene, from.Position(), from.Rotation());
            // Without a finish position the lump stays where it spawned for movingTime and is then
            // destroyed.
            const glm::vec3 to = _animationFinishPosition ? _animationFinishPosition->Position() : from.Position();
            Engine::Ref<Engine::GameObject> flying(&lump);
            Engine::Tweens::Move(lump.GetTransform(), to, movingTime).OnComplete([flying] {
                if (flying) flying->GetScene().Destroy(*flying);
            });
        }
        // No wait follows the last lump, so five lumps at 0.1 s apart take 0.4 s to spawn.
        if (i < numberViewsForAnimation - 1) co_await Engine::WaitSeconds(spawnTime);
    }
    AudioManager::Delete(sound);
    // The last lump is still in flight here; the cup must not start shrinking before it has
    // landed.
    co_await Engine::WaitSeconds(movingTime);

    Engine::Transform& cup = GetTransform();
    const auto* movable = GetGameObject().GetComponent<MovableItem>();
    // Without a MovableItem the offset is zero and the cup shrinks in place.
    const glm::vec3 grip = movable ? movable->GetGrippingOffset() : glm::vec3(0.0f);
    // Shrinking and moving run together; the destroy comes last because the sequence and both
    // tweens work on this cup.
    Engine::Tweens::NewSequence(*this)
        .Append(Engine::Tweens::Scale(cup, 0.0f, deleteAnimationTime))
        .Join(Engine::Tweens::Move(cup, cup.Position() - grip, deleteAnimationTime))
        .AppendCallback([this] { GetScene().Destroy(GetGameObject()); });
}

}  // namespace Fireworks
