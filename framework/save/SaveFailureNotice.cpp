/*
 * Polls the preference store on every update, drives the view from its unsaved-writes flag and
 * paces retries with a timer that restarts from zero once nothing is pending.
 */
#include "framework/save/SaveFailureNotice.h"

#include "engine/core/Scene.h"
#include "engine/platform/PreferenceStore.h"

namespace Tamber::Save {

void SaveFailureNotice::Start() { ShowView(GetScene().Preferences().HasUnsavedWrites()); }

void SaveFailureNotice::Update() {
    Engine::PreferenceStore& store = GetScene().Preferences();
    if (!store.HasUnsavedWrites()) {
        sinceRetry = 0.0f;
        ShowView(false);
        return;
    }
    sinceRetry += GetScene().GetTime().unscaledDeltaTime;
    if (sinceRetry >= retrySeconds) {
        sinceRetry = 0.0f;
        store.RetryUnsavedWrites();
    }
    // The flag is asked for again because the retry above may have just cleared it, which hides
    // the view in the same update.
    ShowView(store.HasUnsavedWrites());
}

void SaveFailureNotice::ShowView(bool shown) {
    if (Engine::GameObject* shownView = view.Get(); shownView && shownView->ActiveSelf() != shown)
        shownView->SetActive(shown);
}

}  // namespace Tamber::Save
