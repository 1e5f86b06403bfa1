/*
 * Keeps the book in memory in step with its stored text: whatever needs the entries loads them
 * first, and only a note that finds something new writes the text back.
 */
#include "game/data/BookOfDiscoveries.h"

#include "engine/core/Log.h"
#include "framework/save/SaveManager.h"
#include "game/data/SaveData.h"

namespace Fireworks {

using Tamber::Save::SaveManager;

void BookOfDiscoveries::Load() {
    if (loaded) return;
    // Set before the read, so an empty or damaged text is not read, or warned about, a second
    // time.
    loaded = true;
    const std::string text = SaveManager::GetKey(saveKey, std::string());
    if (text.empty()) return;  // a new player's empty book
    if (!book.Read(text))
        Engine::Log::Warning("The book of discoveries is damaged; kept the " + std::to_string(book.Size()) +
                             " entries before the damage");
}

const DiscoveryBook& BookOfDiscoveries::Book() {
    Load();
    return book;
}

std::vector<DiscoveryBook::Entry> BookOfDiscoveries::NewIn(const SaveData& record) {
    Load();
    return book.NewIn(record);
}

std::int32_t BookOfDiscoveries::Note(const SaveData& record) {
    Load();
    const std::vector<DiscoveryBook::Entry> found = book.Note(record);
    if (found.empty()) return 0;
    SaveManager::SetKey(saveKey, book.Write());
    // Two new combinations pay 2 * 25 = 50.
    return BonusFor(found.size());
}

}  // namespace Fireworks
