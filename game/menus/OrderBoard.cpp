/*
 * Loads, matches and replaces the orders kept in the save store. Orders, Launches and Match load
 * the board on first use, and the other methods reach it through them. BonusFor and Fill both pick
 * the order with Match, so the bonus quoted before a launch is the one paid as long as the board
 * has not changed in between.
 */
#include "game/menus/OrderBoard.h"

#include <optional>

#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "framework/save/SaveManager.h"
#include "game/data/ItemsDataBase.h"
#include "game/data/SaveData.h"

namespace Fireworks {

using Tamber::Save::SaveManager;

void OrderBoard::OnEnable() { Refresh(); }

FireworkOrder OrderBoard::NewOrder() {
    return FireworkOrder::Make(ItemsDataBase::Instance(), launches, GetScene().GetRandom());
}

void OrderBoard::Load() {
    if (loaded) return;
    loaded = true;
    // Read before the orders, because NewOrder passes the count to Make. A negative stored count
    // is taken as 0.
    launches = std::max(0, SaveManager::GetKey(saveKey + "Launches", 0));
    orders.clear();
    bool completed = false;
    for (int i = 0; i < kOrders; ++i) {
        const std::string text = SaveManager::GetKey(saveKey + std::to_string(i), std::string());
        std::optional<FireworkOrder> order = FireworkOrder::Read(text);
        // Only the unreadable place is replaced; the others keep their stored orders.
        if (!order) {
            order = NewOrder();
            completed = true;
        }
        orders.push_back(*order);
    }
    // A new board (or a mended place) is stored at once, so a restart shows the same orders.
    if (completed) {
        SaveManager::Batch board;
        Store();
    }
}

void OrderBoard::Store() const {
    for (std::size_t i = 0; i < orders.size(); ++i) SaveManager::SetKey(saveKey + std::to_string(i), orders[i].Write());
    SaveManager::SetKey(saveKey + "Launches", static_cast<std::int32_t>(launches));
}

const std::vector<FireworkOrder>& OrderBoard::Orders() {
    Load();
    return orders;
}

int OrderBoard::Launches() {
    Load();
    return launches;
}

int OrderBoard::Match(const SaveData& record) {
    Load();
    // The comparison below is strict, so the lower place wins a tie: met orders paying 100, 150
    // and 150 give place 1.
    int best = -1;
    for (std::size_t i = 0; i < orders.size(); ++i)
        if (orders[i].IsMetBy(record) && (best < 0 || orders[i].bonus > orders[static_cast<std::size_t>(best)].bonus))
            best = static_cast<int>(i);
    return best;
}

std::int32_t OrderBoard::BonusFor(const SaveData& record) {
    const int place = Match(record);
    return place < 0 ? 0 : orders[static_cast<std::size_t>(place)].bonus;
}

std::int32_t OrderBoard::Fill(const SaveData& record) {
    const int place = Match(record);
    // After Match, whose Load would overwrite an earlier increment with the stored count; before
    // NewOrder, so the replacement already reckons with this launch.
    ++launches;
    std::int32_t bonus = 0;
    if (place >= 0) {
        bonus = orders[static_cast<std::size_t>(place)].bonus;
        orders[static_cast<std::size_t>(place)] = NewOrder();
    }
    Store();
    Refresh();
    return bonus;
}

void OrderBoard::Refresh() {
    // A hidden board is left alone, since OnEnable writes the texts when it is shown again.
    if (!GetGameObject().ActiveInHierarchy()) return;
    const std::vector<FireworkOrder>& board = Orders();
    const ItemsDataBase& catalogue = ItemsDataBase::Instance();
    for (std::size_t i = 0; i < board.size(); ++i) {
        if (i < orderViews.size() && orderViews[i]) orderViews[i]->text = board[i].Describe(catalogue);
        if (i < bonusViews.size() && bonusViews[i]) bonusViews[i]->text = "+" + std::to_string(board[i].bonus);
    }
}

}  // namespace Fireworks
