#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/data/CraftingStep.h"

namespace Engine {
class Camera;
class GameObject;
class ObjectTemplate;
class RectTransform;
}  // namespace Engine

namespace Fireworks {

class ItemDragManager;
class StageFilling;

// A small window of night sky on the filling screen that bursts the filling
// being made over and over, with the very bursts the rocket will make: its
// form, its count as a staggered volley, its colour and its trail. A cup that
// arrives starts a new round at once with the filling as it then is. Steps
// not chosen yet burst as the rocket would burst them (the default form, the
// form's own colours, one copy). Silent: it is a look, not a launch.
//
// The bursts go off far from the workshop, on a layer of their own, seen by
// an inset camera that draws into the window's rectangle and nothing else.
// Lives on the filling screen: live while the screen is shown.
class BurstPreview : public Engine::Component {
public:
    // Scene settings.
    Engine::Ref<StageFilling> stage;                      // whose filling is shown
    Engine::Ref<ItemDragManager> dragManager;             // a cup's arrival starts a new round
    Engine::Ref<Engine::Camera> camera;                   // the inset; its object is active while the preview is
    Engine::Ref<Engine::RectTransform> window;            // the UI rectangle the camera draws into
    Engine::Ref<Engine::Transform> skyPoint;              // where the bursts go off, far from everything else
    const Engine::ObjectTemplate* defaultForm = nullptr;  // a filling without a form bursts as this
    int layer = 1;  // the bursts' layer: the main camera leaves it out, the inset draws only it
    // About the most particles a round may hold at once; the bursts of a round
    // that would hold more are thinned evenly (their shapes kept whole).
    int particleBudget = 1500;
    float pause = 0.6f;            // seconds of empty sky between rounds
    float roundTimeout = 9.0f;     // a round that never ends is cut after this
    float viewHalfWidth = 22.0f;   // metres of sky the window shows either side of the sky point,
    float viewHalfHeight = 18.0f;  // and above and below it (whichever fits the window's shape)
    float viewDrop = 0.0f;         // the view is centred this far below the sky point
    float viewTilt = 20.0f;        // degrees the camera looks up: more night than horizon in the window
    // A volley's copies, as the rocket spreads them: across, alternately up and
    // down, one after the other at a random stagger.
    float volleySpread = 5.0f;
    float volleyRise = 6.0f;
    float volleyStaggerMin = 0.2f;
    float volleyStaggerMax = 0.4f;

    // The filling as this round bursts it: the stage's, with what is not chosen yet as the rocket would make it.
    FillingData Shown() const;
    // Copies a round of that filling bursts (one for a filling without a chosen count).
    static int Copies(const FillingData& _shown);
    // A new round, at once, of the filling as it is now; what is in the sky goes.
    void Restart();
    // Rounds begun since the preview was last shown.
    int Rounds() const { return rounds; }
    // This round's burst copies, still to go off or in the sky.
    std::vector<Engine::GameObject*> Bursts() const;
    // Raised with each copy of a round as it goes off.
    Engine::Event<Engine::GameObject&> onBurst;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Pending {
        Engine::Ref<Engine::GameObject> copy;
        float at = 0.0f;  // seconds into the round
        bool fired = false;
    };
    // What a round depends on; a change of any starts a new one.
    struct Choice {
        const FillingData* filling = nullptr;
        const Engine::ObjectTemplate* form = nullptr;
        int copies = 0;
        bool colour = false, trail = false;
        glm::vec4 explosionColor{0.0f}, trailColor{0.0f};
        bool operator==(const Choice&) const = default;
    };
    Choice CurrentChoice() const;
    void Clear();
    void FitCamera();
    bool Showing() const;

    std::vector<Pending> round;
    Choice playing;  // what this round bursts
    float clock = 0.0f;
    float emptyFor = -1.0f;  // seconds the sky has been empty; -1 while bursts remain
    int rounds = 0;
    bool restartAsked = false;
};

}  // namespace Fireworks
