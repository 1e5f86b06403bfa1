/*
 * Keeps a collider on its scene's live list between enable and disable, with listedIn serving as
 * both the membership flag and the way back off.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/physics/ColliderList.h"

namespace Engine {

Collider::~Collider() { Unlist(); }

void Collider::OnEnable() {
    if (listedIn) return;
    listedIn = &GetScene().Service<LiveColliders>();
    listedIn->colliders.push_back(this);
}

void Collider::OnDisable() { Unlist(); }

void Collider::Unlist() {
    if (!listedIn) return;
    auto& list = listedIn->colliders;
    auto it = std::find(list.begin(), list.end(), this);
    // Order on the list carries no meaning, so the last entry fills the gap and nothing shifts.
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
    listedIn = nullptr;
}

}  // namespace Engine
