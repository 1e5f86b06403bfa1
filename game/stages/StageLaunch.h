#pragma once

#include <memory>

#include "game/data/SaveData.h"
#include "game/stages/Stage.h"

namespace Fireworks {

// The launch site: it rebuilds a firework from its record and flies it.
class StageLaunch : public Stage {
public:
    std::string_view StageName() const override { return "StageLaunch"; }

    // The firework to launch next; a repeat earns no reward.
    void SetFirework(std::shared_ptr<SaveData> record, bool isRepeat) {
        firework = std::move(record);
        repeat = isRepeat;
    }
    const std::shared_ptr<SaveData>& Firework() const { return firework; }
    bool IsRepeat() const { return repeat; }

private:
    std::shared_ptr<SaveData> firework;
    bool repeat = false;
};

}  // namespace Fireworks
