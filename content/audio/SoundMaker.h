#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif

#include "content/audio/SoundBank.h"
#include "engine/core/Component.h"
#include "framework/audio/AudioManager.h"

// The sound bank made a clip at a time once the game is up, so that its first frame waits for
// none of it: threads of its own make the clips where there are threads, and the frames make a
// few each where there are none (the page). A clip the game asks for before its turn is made at
// once on the asking thread. Each clip is made once, by whoever gets to it first, and comes out
// the same as MakeSoundBank's. Given a data folder, the threads first look for the bank a start
// before made there (SoundCache.h): a whole one is taken as it is, and a bank made here is kept
// there for the next start.
namespace Fireworks::Content::Sounds {

class SoundMaker {
public:
    SoundMaker();
    // Stops the threads: each ends after the clip in hand.
    ~SoundMaker();
    SoundMaker(const SoundMaker&) = delete;
    SoundMaker& operator=(const SoundMaker&) = delete;

    // Recipe i's clip (Recipes() order), made now if nobody has made it; when another thread is
    // making it, waits for that.
    Clip Get(std::size_t recipe);
    // The clip of the recipe with this key (what the audio manager answers to); none without one.
    Clip Get(std::string_view key);
    // Recipe i's clip if it has been made, else none; never waits.
    Clip Made(std::size_t recipe) const;
    bool Done() const { return madeCount.load(std::memory_order_acquire) == recipes.size(); }
    // How many clips were made here by their recipes (not taken from a cache).
    std::size_t Synthesised() const { return synthesised.load(std::memory_order_acquire); }

    // Clips made elsewhere (a cache's, in Recipes() order) for every recipe nobody has made yet.
    void Take(std::vector<Clip> clips);
    // Every clip, in Recipes() order; each made now if nobody has made it.
    std::vector<Clip> Bank();

    // The data folder whose cache the threads read before making anything, and write once they
    // have made the whole bank. Before MakeInBackground; none (the default) keeps no cache.
    void UseCache(std::string dataDir);

    // Makes the next clips in turn until `seconds` have gone by or none is left; at least one
    // when any is left. Whether any is left.
    bool MakeFor(double seconds);
    // Threads that make every clip left, in turn (none on the page, where the frames do it).
    // Once: later calls, while they run or after, start none.
    void MakeInBackground(unsigned threads);
    // How many a front end starts: enough to have the start's clips by the first frame, few
    // enough to leave the start itself its cores.
    static unsigned BackgroundThreads();
    bool InBackground() const;
    // The threads finish the clips in hand and end; the rest is still made on demand.
    void Stop();
    // Waits for the threads to do all they were started for: the whole bank, and its cache.
    void Join();
    // Waits for a cache being written to be whole (a matter of milliseconds), so an exit does not
    // cut it off; one not begun yet is not waited for: the next start makes the bank again.
    void FinishKeeping();

    // The turn: first what the start screen plays, then the rest in recipe order.
    static std::span<const std::size_t> Order();

private:
    struct Slot {
        std::once_flag once;
        Clip clip;
        std::atomic<bool> made{false};
    };
    void MakeTurns();
    // What the first thread does with a cache: read it, or make the bank with `threads` and keep it.
    void LoadOrMake(unsigned threads);
    void WaitForCache();

    std::span<const Recipe> recipes;
    std::unique_ptr<Slot[]> slots;
    std::atomic<std::size_t> nextTurn{0};
    std::atomic<std::size_t> madeCount{0};
    std::atomic<bool> stopping{false};
    std::atomic<std::size_t> synthesised{0};
    std::string cacheDir;
    // While the cache is read, a clip asked for waits for it rather than being made twice.
    std::atomic<bool> readingCache{false};
    std::mutex cacheMutex;
    std::condition_variable cacheRead;
    std::mutex keeping;  // held while the cache is written
#ifndef __EMSCRIPTEN__
    bool started = false;
    std::atomic<unsigned> working{0};
    std::vector<std::thread> workers;
#endif
};

// The process's one maker, which every scene of the process shares.
SoundMaker& SharedMaker();

// Puts what the maker has made into the manager's settings (replacing its clips and lists, like
// Install), leaves the rest empty for the manager to ask the maker for, and adds a SoundFill to
// the manager's object. Do it while the object is inactive, like any scene setting.
void Install(SoundMaker& maker, Tamber::Audio::AudioManager& manager);

// Moves each clip into the audio manager (on the same object) as soon as it is made; where no
// thread makes them, makes some every frame within `frameSeconds`. When the bank is complete
// the manager no longer asks the maker, and this stops.
class SoundFill : public Engine::Component {
public:
    double frameSeconds = 0.004;

    void Bind(SoundMaker& bankMaker);
    void Update() override;

private:
    SoundMaker* maker = nullptr;
    std::vector<bool> filled;
    std::size_t left = 0;
};

}  // namespace Fireworks::Content::Sounds
