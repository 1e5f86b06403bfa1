#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/data/FireworkOrder.h"
#include "game/stages/LaunchOrders.h"

namespace Engine {
class Text;
}

namespace Fireworks {

class SaveData;

// The workshop's board of townsfolk's orders. Every order is stored as one
// text under saveKey + its place, with the count of judged launches that
// makes new orders harder; a place whose text is absent or damaged gets a
// new order. Filling an order writes the whole board in the caller's store
// batch, so the bonus paid with it and the new order land together.
class OrderBoard : public LaunchOrders {
public:
    static constexpr int kOrders = 3;

    // Scene settings.
    std::string saveKey = "Order";
    std::vector<Engine::Ref<Engine::Text>> orderViews;  // one per place: the ask
    std::vector<Engine::Ref<Engine::Text>> bonusViews;  // one per place: "+150"

    void OnEnable() override;

    // The board, loaded (and completed) on first use.
    const std::vector<FireworkOrder>& Orders();
    // The place of the order the record fills: the best-paying one it meets; -1 when none.
    int Match(const SaveData& record);
    // The bonus the record would earn now (0 when it meets no order).
    std::int32_t BonusFor(const SaveData& record) override;
    // Judges a launched record: the order it fills (if any) gives way to a new
    // one, the launch counts towards harder orders, and the board is stored.
    // Returns the bonus to pay, which the caller pays in the same batch.
    std::int32_t Fill(const SaveData& record) override;
    int Launches();

    void Refresh();

private:
    void Load();
    void Store() const;
    FireworkOrder NewOrder();

    bool loaded = false;
    int launches = 0;
    std::vector<FireworkOrder> orders;
};

}  // namespace Fireworks
