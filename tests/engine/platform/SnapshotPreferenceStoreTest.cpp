// The browser's store: built for every target, so these run natively and, in
// the web build, under node.
#include "engine/platform/SnapshotPreferenceStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"

namespace Engine {
namespace {

using Kind = PreferenceStore::Kind;

// A slot like localStorage's, shared with the test so it outlives the store.
struct Slot {
    // Empty until the first successful write, which is how a test tells "nothing stored yet" from
    // stored text.
    std::optional<std::string> text;
    bool blocked = false;  // reads and writes throw, as in some private modes
    bool full = false;     // writes throw a quota error
    int writes = 0;
};

// Keeps nothing of its own, so a test can flip the slot's flags while a store is open and the next
// call feels it.
class SlotStorage final : public SnapshotStorage {
public:
    explicit SlotStorage(Slot& shared) : slot(shared) {}
    // Finding nothing stored is still a success: the result is true with an empty optional. False
    // means only that storage refused the read.
    bool Read(std::optional<std::string>* text, std::string* reason) override {
        if (slot.blocked) {
            *reason = "SecurityError";
            return false;
        }
        *text = slot.text;
        return true;
    }
    bool Write(std::string_view text, std::string* reason) override {
        if (slot.blocked || slot.full) {
            *reason = slot.blocked ? "SecurityError" : "QuotaExceededError";
            return false;
        }
        // Counted after the refusal check, so the tests can use this as the number of snapshots
        // that really landed.
        ++slot.writes;
        // The view is only borrowed for the call, so the slot takes its own copy.
        slot.text = std::string(text);
        return true;
    }

private:
    // Held by reference: the slot must outlive each store opened on it, so tests declare it first.
    Slot& slot;
};

// Each call stands for a page reload, since the new store can learn of earlier values only through
// the slot.
std::unique_ptr<SnapshotPreferenceStore> Open(Slot& slot) {
    return std::make_unique<SnapshotPreferenceStore>(std::make_unique<SlotStorage>(slot));
}

TEST(SnapshotPreferenceStoreTest, ValuesOfEveryKindComeBackExactlyAfterAReload) {
    Slot slot;
    // The NUL is added as a char because a literal would be cut short there. The doubled backslash
    // makes the text \x41 itself, which must not come back as the letter A, and the last byte is
    // not valid UTF-8.
    const std::string awkward = std::string("tab\there\nnew line \\x41 ") + '\0' + "\xC3\xA9\xFF";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    {
        auto store = Open(slot);
        EXPECT_TRUE(store->SetInt("money", std::numeric_limits<int>::min()));
        EXPECT_TRUE(store->SetFloat("volume", 0.1f));
        EXPECT_TRUE(store->SetFloat("nan", nan));
        EXPECT_TRUE(store->SetFloat("tiny", std::numeric_limits<float>::denorm_min()));
        EXPECT_TRUE(store->SetString(awkward, awkward));
        EXPECT_TRUE(store->SetString("kind", "first a string"));
        EXPECT_TRUE(store->SetInt("kind", 5));  // another kind replaces it
        EXPECT_TRUE(store->SetInt("gone", 1));
        EXPECT_TRUE(store->DeleteKey("gone"));
        // Deleting an absent key counts as success.
        EXPECT_TRUE(store->DeleteKey("never there"));
    }
    auto store = Open(slot);
    EXPECT_EQ(store->GetInt("money", 0), std::numeric_limits<int>::min());
    // Exact equality on purpose: a value rounded on its way through text would fail here.
    EXPECT_EQ(store->GetFloat("volume", 0.0f), 0.1f);
    // NaN is unequal to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(store->GetFloat("nan", 0.0f)));
    EXPECT_EQ(store->GetFloat("tiny", 0.0f), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store->GetString(awkward, ""), awkward);
    EXPECT_EQ(store->KindOf("kind"), Kind::INTEGER);
    // A key of another kind yields the caller's default; the integer 5 is not turned into text.
    EXPECT_EQ(store->GetString("kind", "default"), "default");
    EXPECT_FALSE(store->HasKey("gone"));
    // The stored text stays printable ASCII, whatever the bytes.
    for (const char c : *slot.text)
        EXPECT_TRUE(c == '\n' || c == '\t' || (c >= 0x20 && c < 0x7F)) << static_cast<int>(c);
}

TEST(SnapshotPreferenceStoreTest, ABatchIsOneWriteAndLandsWholeOrNotAtAll) {
    Slot slot;
    auto store = Open(slot);
    store->BeginBatch();
    // Batches nest, and only the outermost end writes.
    store->BeginBatch();
    store->SetInt("money", 120);
    store->SetString("record", "gold");
    EXPECT_TRUE(store->EndBatch());  // the inner end commits nothing
    EXPECT_EQ(slot.writes, 0);
    EXPECT_TRUE(store->EndBatch());
    EXPECT_EQ(slot.writes, 1);
    EXPECT_EQ(Open(slot)->GetString("record", ""), "gold");
    // A batch with nothing in it writes nothing.
    store->BeginBatch();
    EXPECT_TRUE(store->EndBatch());
    EXPECT_EQ(slot.writes, 1);

    // A batch that cannot be stored leaves the last whole batch in storage.
    const std::string before = *slot.text;
    slot.full = true;
    store->BeginBatch();
    store->SetInt("money", 90);
    store->SetString("record", "silver");
    EXPECT_FALSE(store->EndBatch());
    EXPECT_EQ(*slot.text, before);
    // Memory keeps the new values although the commit failed, so the store and the slot now
    // disagree.
    EXPECT_EQ(store->GetString("record", ""), "silver");
}

TEST(SnapshotPreferenceStoreTest, FullStoragePlaysOnInMemoryWithOneLogLineAndCatchesUpLater) {
    Slot slot;
    auto store = Open(slot);
    // Set after opening, so the initial read succeeds and only writes fail.
    slot.full = true;
    ScopedLogCapture log;
    EXPECT_FALSE(store->SetInt("money", 10));
    EXPECT_FALSE(store->SetInt("money", 20));
    EXPECT_FALSE(store->SetString("record", "gold"));
    // Three failed writes share one line, so a game that saves often does not flood the log.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("QuotaExceededError"));
    EXPECT_FALSE(store->Durable());
    EXPECT_TRUE(store->HasUnsavedWrites());
    EXPECT_FALSE(store->RetryUnsavedWrites());
    EXPECT_EQ(store->GetInt("money", 0), 20);  // the game goes on with what it saved
    slot.full = false;
    EXPECT_TRUE(store->RetryUnsavedWrites());
    EXPECT_FALSE(store->HasUnsavedWrites());
    EXPECT_TRUE(store->SetInt("coins", 1));
    EXPECT_TRUE(store->Durable());
    auto reloaded = Open(slot);  // the next write carried the earlier ones
    EXPECT_EQ(reloaded->GetInt("money", 0), 20);
    EXPECT_EQ(reloaded->GetString("record", ""), "gold");
}

TEST(SnapshotPreferenceStoreTest, BlockedStoragePlaysOnInMemoryAndNeverOverwritesWhatItCouldNotRead) {
    Slot slot;
    Open(slot)->SetInt("money", 500);
    slot.blocked = true;
    ScopedLogCapture log;
    auto store = Open(slot);
    // This 0 is the default passed in, not a stored value; the 500 in the slot could not be read.
    EXPECT_EQ(store->GetInt("money", 0), 0);
    EXPECT_FALSE(store->SetInt("money", 7));
    EXPECT_EQ(store->GetInt("money", 0), 7);
    slot.blocked = false;  // storage comes back mid-run: the unread saves must survive
    // Refused even though the slot would now accept it: a write stores the whole snapshot, and
    // this one never saw the 500 it would replace.
    EXPECT_FALSE(store->SetInt("money", 8));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(Open(slot)->GetInt("money", 0), 500);
}

TEST(SnapshotPreferenceStoreTest, DamagedValuesReadAsAbsentAndAForeignTextStartsAfresh) {
    struct Case {
        const char* line;
        const char* key;
        bool keyRead;  // the key could be read, so the damage is told apart from an absent key
    };
    // In order: trailing junk, a number too big for a 32-bit int, an empty number, too few digits,
    // non-hex digits, an unknown escape, an unknown kind, and spaces where tabs belong. Only the
    // last hides the key.
    const Case damaged[] = {
        {"i\tmoney\t12x", "money", true},        {"i\tmoney\t99999999999", "money", true},
        {"i\tmoney\t", "money", true},           {"f\tvolume\t3f80", "volume", true},
        {"f\tvolume\tzz800000", "volume", true}, {"s\tname\tbad\\q1", "name", true},
        {"x\tmoney\t1", "money", true},          {"i money 1", "money", false},
    };
    for (const Case& c : damaged) {
        Slot slot;
        // The good entry comes after the damaged one, so reading it proves that one bad line does
        // not end the parse.
        slot.text = std::string("fireworks-workshop prefs 1\n") + c.line + "\ni\tkept\t3\n";
        auto store = Open(slot);
        EXPECT_FALSE(store->HasKey(c.key)) << c.line;
        EXPECT_EQ(store->GetInt("kept", 0), 3) << c.line;
        int number = 0;
        std::string text;
        const auto expected = c.keyRead ? PreferenceStore::ReadStatus::UNREADABLE : PreferenceStore::ReadStatus::ABSENT;
        EXPECT_EQ(store->ReadInt(c.key, number), expected) << c.line;
        // Asking for either kind gives the same answer, because damage belongs to the key and not
        // to the type requested.
        EXPECT_EQ(store->ReadString(c.key, text), expected) << c.line;
        store->SetInt(c.key, 4);  // a new value mends it
        EXPECT_EQ(store->ReadInt(c.key, number), PreferenceStore::ReadStatus::FOUND) << c.line;
        EXPECT_EQ(number, 4);
    }
    Slot foreign;
    foreign.text = "{\"money\": 5}";
    ScopedLogCapture log;
    auto store = Open(foreign);
    EXPECT_FALSE(store->HasKey("money"));
    // The old text stays available here because the next write replaces it in the slot.
    EXPECT_EQ(store->MovedAside(), "{\"money\": 5}");
    EXPECT_EQ(log.Lines().size(), 1u);
    // Unlike blocked storage, this slot was read successfully, so writing over it is allowed.
    EXPECT_TRUE(store->SetInt("money", 1));
    EXPECT_EQ(Open(foreign)->GetInt("money", 0), 1);
}

}  // namespace
}  // namespace Engine
