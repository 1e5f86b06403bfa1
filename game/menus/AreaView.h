#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/menus/AreaData.h"

namespace Fireworks {

class AreaScreen;

// One entry of the area screen: its select button, or the mark while it is the current area.
class AreaView : public Engine::Component {
public:
    AreaData data;
    Engine::Ref<AreaScreen> areaScreen;
    Engine::Ref<Engine::Button> buttonSelect;
    Engine::Ref<Engine::GameObject> selecting;  // the mark of the current area

    void Start() override;
    // Current: the mark shows and the select button hides; otherwise the other way round.
    void UpdateView(bool _isSelect);
    void ButtonSelect();
};

}  // namespace Fireworks
