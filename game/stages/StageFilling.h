#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/data/CraftingStep.h"
#include "game/stages/Stage.h"

namespace Engine {
class ObjectTemplate;
class Sprite;
}  // namespace Engine

namespace Fireworks {

class CupData;
class FireworkCraftingData;
class StagesManager;

// The crafting stage of filling one powder charge: up to four choices (form,
// number, colour, trail colour), each made by dropping a powder cup. It holds
// the step logic and raises events; the filling screen draws and feeds it.
class StageFilling : public Stage {
public:
    // One choice of a filling. Its callbacks live for one entry of the stage.
    class FillingStep {
    public:
        std::string name;                      // the title shown while the step is current
        const Engine::Sprite* icon = nullptr;  // the picture on the step's view
        Engine::Event<> onSelecting;
        Engine::Event<> onComplete;

        void ResetActions() {
            onSelecting.Clear();
            onComplete.Clear();
        }
    };

    std::string_view StageName() const override { return "StageFilling"; }

    // Entry: a fresh container, the steps of the stage machine's current filling.
    void EnableStage(float _delayShowingUI) override;
    // Empties the step lists and every step callback; onCompletedAllSteps stays.
    void ResetData() override;

    // Lists the used steps with their completion flags; does nothing while a list exists.
    void SetStepsList();
    // Starts the first used step, in the order form, number, colour, trail; none used: nothing.
    void StartFirstStep();
    // Makes any of the four steps current, complete or not.
    void StartStep(FillingStep& _step);
    // Writes the cup's value and _saveIndex into the current step's fields; no current step: nothing.
    void SetDataToCurrentStep(const CupData& _cupData, int _saveIndex);
    // Raises the current step's onComplete; no current step: nothing.
    void CompleteCurrentStep();

    // The filling being made (inside the crafted model); nullptr before the first entry or once the model is gone.
    FillingData* CurrentFillingData() const;
    // The container spawned at the latest entry; nullptr before the first or once destroyed.
    Engine::Transform* CurrentPowderChargeContainer() const { return currentPowderChargeContainer.Get(); }
    FillingStep* CurrentFillingStep() const { return currentFillingStep; }
    const std::vector<FillingStep*>& StepsInStage() const { return stepsInStage; }
    const std::vector<bool>& CompledSteps() const { return compledSteps; }
    // The use flag of one of the four steps in the current filling; false without one.
    bool IsUsed(const FillingStep& _step) const;
    // The four steps, in the order form, number, colour, trail.
    std::vector<FillingStep*> AllSteps() {
        return {&stepExplosionForm, &stepExplosionNumber, &stepExplosionColor, &stepTrailColor};
    }

    Engine::Ref<StagesManager> stagesManager;
    const Engine::ObjectTemplate* powderChargeContainerPrefab = nullptr;
    Engine::Ref<Engine::Transform> fillingCraftPosition;
    float containerSpawnAnimationTime = 0.5f;

    Engine::Event<> onChangeStep;
    Engine::Event<> onCompletedAllSteps;

    FillingStep stepExplosionForm;
    FillingStep stepExplosionNumber;
    FillingStep stepExplosionColor;
    FillingStep stepTrailColor;

private:
    void CreateContainer();
    void StartNextStep();

    // The filling lives in the model's step list; kept as model and step so it never dangles.
    Engine::Ref<FireworkCraftingData> fillingModel;
    int fillingStepIndex = -1;
    Engine::Ref<Engine::Transform> currentPowderChargeContainer;
    FillingStep* currentFillingStep = nullptr;
    std::vector<FillingStep*> stepsInStage;
    std::vector<bool> compledSteps;
};

}  // namespace Fireworks
