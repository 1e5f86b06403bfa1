#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Tamber::Save {

// Shows its view while the scene's preference store holds writes that failed (a full disk, a
// folder turned read-only), and asks the store to retry them every retrySeconds of real time,
// so they are stored as soon as the disk takes writes again, even if the game writes nothing new.
// Sits on an object that stays active; the view is a separate object it switches on and off.
class SaveFailureNotice : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> view;  // shown while saves fail; none: only the retries happen
    float retrySeconds = 2.0f;             // real time between retries

    void Start() override;
    void Update() override;

private:
    void ShowView(bool shown);

    float sinceRetry = 0.0f;
};

}  // namespace Tamber::Save
