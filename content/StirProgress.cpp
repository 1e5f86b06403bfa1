/*
 * Drives the ring that counts the spoon's rounds while a filling is mixed. Each OnStir raises the
 * target by one step, eases the ring up to it and passes the same target to the powder in the
 * current container. The last round also schedules Pop after the ring has had time to fill.
 * OnEnable clears all of this, so the count starts again whenever the component is enabled.
 */
#include "content/StirProgress.h"

#include <algorithm>
#include <cmath>

#include <glm/vec4.hpp>

#include "content/PowderCharge.h"
#include "content/audio/SoundBank.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "framework/audio/AudioManager.h"
#include "game/stages/StageFilling.h"

namespace Fireworks::Content {

namespace {

const glm::vec4 kUnlit{1.0f, 1.0f, 1.0f, 0.22f};
const glm::vec4 kLit{1.0f, 0.82f, 0.3f, 1.0f};

}  // namespace

void StirProgress::OnEnable() {
    // Each entry of the stage stirs a new filling from nothing.
    Engine::Tweens::Kill(*this);
    // Reset after the kill, since a fill tween still running would write its old value over the
    // zero.
    stirs = 0;
    ShowFill(0.0f);
    if (mixedLabel) mixedLabel->SetActive(false);
}

int StirProgress::LitSegments() const {
    const int count = static_cast<int>(segments.size());
    // The small addition keeps a fill that lands just under a step from losing a segment: with 12
    // segments, 11.9999 counts as 12. With no segments the result is 0.
    return std::clamp(static_cast<int>(std::floor(fill * static_cast<float>(count) + 1e-3f)), 0, count);
}

void StirProgress::ShowFill(float value) {
    fill = value;
    const int lit = LitSegments();
    for (int i = 0; i < static_cast<int>(segments.size()); ++i)
        if (Engine::Image* image = segments[static_cast<std::size_t>(i)].Get())
            image->SetColor(i < lit ? kLit : kUnlit);
}

void StirProgress::OnStir() {
    if (stirs >= stirsToMix) return;
    ++stirs;
    const float target = static_cast<float>(stirs) / static_cast<float>(std::max(stirsToMix, 1));
    // Starts from the fill now on show, not from the last target, so a round begun early does not
    // make the ring jump. With four rounds the targets are 0.25, 0.5, 0.75 and 1.
    Engine::Tweens::Number(*this, fill, target, roundTime, [this](float value) { ShowFill(value); });
    if (stageFilling)
        if (Engine::Transform* container = stageFilling->CurrentPowderChargeContainer())
            if (auto* charge = container->GetGameObject().GetComponent<PowderCharge>()) charge->Stir(target);
    // Owned by the ring, so showing the ring again (OnEnable) or its end takes a pending pop with it.
    if (stirs == stirsToMix)
        Engine::Tweens::NewSequence(*this).AppendInterval(roundTime).AppendCallback([this] {
            // The wait equals the fill's duration, so the pop comes as the ring completes.
            if (IsActiveAndEnabled()) Pop();
        });
}

void StirProgress::Pop() {
    if (mixedLabel) {
        mixedLabel->SetActive(true);
        Engine::Transform& label = mixedLabel->GetTransform();
        label.SetLocalScale(glm::vec3(0.2f));
        Engine::Tweens::NewSequence(GetScene())
            .Append(Engine::Tweens::Scale(label, glm::vec3(1.2f), 0.22f))
            .Append(Engine::Tweens::Scale(label, glm::vec3(1.0f), 0.12f).SetEase(Engine::Ease::IN_OUT_SINE));
    }
    if (sparks) {
        // Without a current container the sparks burst from wherever they were last placed.
        if (stageFilling)
            if (Engine::Transform* container = stageFilling->CurrentPowderChargeContainer())
                sparks->GetTransform().SetPosition(container->Position() + glm::vec3(0.0f, 0.07f, 0.0f));
        sparks->Emit(48);
    }
    Tamber::Audio::AudioManager::Play(Sounds::MIXED, Tamber::Audio::AudioManager::EnAudioType::SOUND, false);
}

}  // namespace Fireworks::Content
