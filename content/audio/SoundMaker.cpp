#include "content/audio/SoundMaker.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "content/audio/SoundCache.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace Fireworks::Content::Sounds {

namespace {

using Tamber::Audio::AudioManager;

std::size_t IndexOf(std::string_view key) {
    const std::span<const Recipe> recipes = Recipes();
    for (std::size_t i = 0; i < recipes.size(); ++i)
        if (recipes[i].key == key) return i;
    return recipes.size();
}

// The start screen's tap, then the area ambiences (the shown area's starts with the first frame),
// then the rest in recipe order (the workshop's sounds, then the launch's), but for the crowd's
// "ooh" and the shelf show's music, which come last: nobody hears them before a whole firework.
std::vector<std::size_t> MakeOrder() {
    std::vector<std::size_t> order;
    for (std::string_view key :
         {AudioManager::TAP_BUTTON, AudioManager::TAP_BUTTON_BACK, AMBIENT_MEADOW, AMBIENT_HARBOUR, AMBIENT_SNOW})
        order.push_back(IndexOf(key));
    const std::size_t last[] = {IndexOf(OOH), IndexOf(SHOW_MUSIC)};
    const auto listed = [&](std::size_t i) {
        return std::find(order.begin(), order.end(), i) != order.end() ||
               std::find(std::begin(last), std::end(last), i) != std::end(last);
    };
    for (std::size_t i = 0; i < Recipes().size(); ++i)
        if (!listed(i)) order.push_back(i);
    order.insert(order.end(), std::begin(last), std::end(last));
    return order;
}

// Where recipe's clip sits in the manager's settings; none when the lists are not laid out for it.
AudioManager::Clip* EntryOf(AudioManager& manager, const Recipe& recipe) {
    switch (recipe.slot) {
        case EnSlot::DEFAULT:
            return manager.DefaultField(recipe.key);
        case EnSlot::NAMED:
            for (AudioManager::Atributes& sound : manager.sounds)
                if (sound.key == recipe.key) return &sound.clip;
            return nullptr;
        case EnSlot::GROUP: {
            // Members are laid out in recipe order, so a member's place is its digits.
            const std::string_view digits = recipe.key.substr(recipe.group.size());
            std::size_t member = 0;
            for (const char c : digits) member = member * 10 + static_cast<std::size_t>(c - '0');
            for (AudioManager::SoundsGroup& group : manager.groups)
                if (group.key == recipe.group) return member < group.clips.size() ? &group.clips[member] : nullptr;
            return nullptr;
        }
    }
    return nullptr;
}

}  // namespace

SoundMaker::SoundMaker() : recipes(Recipes()), slots(std::make_unique<Slot[]>(Recipes().size())) {}

SoundMaker::~SoundMaker() { Stop(); }

std::span<const std::size_t> SoundMaker::Order() {
    static const std::vector<std::size_t> order = MakeOrder();
    return order;
}

Clip SoundMaker::Get(std::size_t recipe) {
    if (recipe >= recipes.size()) return nullptr;
    WaitForCache();
    Slot& slot = slots[recipe];
    std::call_once(slot.once, [&] {
        slot.clip = recipes[recipe].make();
        synthesised.fetch_add(1, std::memory_order_acq_rel);
        slot.made.store(true, std::memory_order_release);
        madeCount.fetch_add(1, std::memory_order_acq_rel);
    });
    return slot.clip;
}

void SoundMaker::WaitForCache() {
    if (!readingCache.load(std::memory_order_acquire)) return;
    std::unique_lock<std::mutex> lock(cacheMutex);
    cacheRead.wait(lock, [this] { return !readingCache.load(std::memory_order_acquire); });
}

void SoundMaker::Take(std::vector<Clip> clips) {
    for (std::size_t i = 0; i < recipes.size() && i < clips.size(); ++i) {
        if (!clips[i]) continue;
        Slot& slot = slots[i];
        std::call_once(slot.once, [&] {
            slot.clip = std::move(clips[i]);
            slot.made.store(true, std::memory_order_release);
            madeCount.fetch_add(1, std::memory_order_acq_rel);
        });
    }
}

std::vector<Clip> SoundMaker::Bank() {
    std::vector<Clip> bank(recipes.size());
    for (std::size_t i = 0; i < recipes.size(); ++i) bank[i] = Get(i);
    return bank;
}

void SoundMaker::UseCache(std::string dataDir) { cacheDir = std::move(dataDir); }

Clip SoundMaker::Get(std::string_view key) { return Get(IndexOf(key)); }

Clip SoundMaker::Made(std::size_t recipe) const {
    if (recipe >= recipes.size() || !slots[recipe].made.load(std::memory_order_acquire)) return nullptr;
    return slots[recipe].clip;
}

bool SoundMaker::MakeFor(double seconds) {
    const auto start = std::chrono::steady_clock::now();
    const std::span<const std::size_t> order = Order();
    for (;;) {
        const std::size_t turn = nextTurn.fetch_add(1);
        if (turn >= order.size()) return false;
        Get(order[turn]);
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= seconds)
            return nextTurn.load() < order.size();
    }
}

void SoundMaker::MakeTurns() {
    const std::span<const std::size_t> order = Order();
    while (!stopping.load(std::memory_order_acquire)) {
        const std::size_t turn = nextTurn.fetch_add(1);
        if (turn >= order.size()) break;
        Get(order[turn]);
    }
#ifdef __GLIBC__
    // Each thread freed its scratch buffers into an arena of its own, which the C library would
    // otherwise keep for the whole run; the last one out gives them back.
    if (working.fetch_sub(1) == 1) malloc_trim(0);
#endif
}

void SoundMaker::MakeInBackground(unsigned threads) {
#ifdef __EMSCRIPTEN__
    (void)threads;  // the page has no threads: its frames make the clips
#else
    if (started || threads == 0 || Done()) return;
    started = true;
    working.store(threads);
    if (!cacheDir.empty()) {
        readingCache.store(true, std::memory_order_release);
        workers.emplace_back([this, threads] { LoadOrMake(threads); });
        return;
    }
    for (unsigned i = 0; i < threads; ++i) workers.emplace_back([this] { MakeTurns(); });
#endif
}

void SoundMaker::LoadOrMake(unsigned threads) {
#ifdef __EMSCRIPTEN__
    (void)threads;
#else
    std::string why;
    std::optional<std::vector<Clip>> cached = ReadCache(cacheDir, &why);
    if (cached) Take(std::move(*cached));
    {
        const std::lock_guard<std::mutex> lock(cacheMutex);
        readingCache.store(false, std::memory_order_release);
    }
    cacheRead.notify_all();
    if (cached) {
        working.store(1);
        MakeTurns();  // nothing left to make: it only gives the reading's memory back
        return;
    }
    Engine::Log::Info("Sounds: no cache taken (" + why + "); making the bank");
    // The helpers are this thread's own, so Stop() joins only this one and never races their start.
    std::vector<std::thread> helpers;
    for (unsigned i = 1; i < threads; ++i) helpers.emplace_back([this] { MakeTurns(); });
    MakeTurns();
    for (std::thread& helper : helpers) helper.join();
    if (stopping.load(std::memory_order_acquire)) return;
    // Whatever another thread was still making is waited for, so the cache is of the whole bank.
    const std::vector<Clip> bank = Bank();
    const std::lock_guard<std::mutex> lock(keeping);
    if (!WriteCache(cacheDir, bank, &why)) Engine::Log::Warning("Sounds: the cache was not kept (" + why + ")");
#endif
}

unsigned SoundMaker::BackgroundThreads() {
#ifdef __EMSCRIPTEN__
    return 0;
#else
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 4u);
#endif
}

bool SoundMaker::InBackground() const {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return started && !stopping.load(std::memory_order_acquire);
#endif
}

void SoundMaker::Stop() {
    stopping.store(true, std::memory_order_release);
#ifndef __EMSCRIPTEN__
    for (std::thread& worker : workers) worker.join();
    workers.clear();
#endif
}

void SoundMaker::Join() {
#ifndef __EMSCRIPTEN__
    for (std::thread& worker : workers) worker.join();
    workers.clear();
#endif
}

void SoundMaker::FinishKeeping() { const std::lock_guard<std::mutex> lock(keeping); }

SoundMaker& SharedMaker() {
    // Never destroyed: a closing game has no use for the clips in hand, and waiting for them would
    // slow every exit; they touch nothing the exit tears down.
    static SoundMaker* const maker = new SoundMaker();
    return *maker;
}

void Install(SoundMaker& maker, AudioManager& manager) {
    manager.sounds.clear();
    manager.groups.clear();
    const std::span<const Recipe> recipes = Recipes();
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        const Recipe& recipe = recipes[i];
        if (recipe.slot == EnSlot::NAMED) manager.sounds.push_back({std::string(recipe.key), nullptr});
        if (recipe.slot == EnSlot::GROUP) {
            if (manager.groups.empty() || manager.groups.back().key != recipe.group)
                manager.groups.push_back({std::string(recipe.group), {}});
            manager.groups.back().clips.push_back(nullptr);
        }
    }
    for (std::size_t i = 0; i < recipes.size(); ++i)
        if (AudioManager::Clip* entry = EntryOf(manager, recipes[i])) *entry = maker.Made(i);
    if (maker.Done()) {
        manager.clipOnDemand = nullptr;
        return;
    }
    manager.clipOnDemand = [&maker](std::string_view key) { return maker.Get(key); };
    SoundFill* fill = manager.GetGameObject().GetComponent<SoundFill>();
    if (!fill) fill = &manager.GetGameObject().AddComponent<SoundFill>();
    fill->Bind(maker);
}

void SoundFill::Bind(SoundMaker& bankMaker) {
    maker = &bankMaker;
    filled.assign(Recipes().size(), false);
    left = filled.size();
    SetEnabled(true);
}

void SoundFill::Update() {
    if (!maker) return;
    if (!maker->InBackground()) maker->MakeFor(frameSeconds);
    AudioManager* manager = GetGameObject().GetComponent<AudioManager>();
    if (!manager) return;
    const std::span<const Recipe> recipes = Recipes();
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        if (filled[i]) continue;
        Clip clip = maker->Made(i);
        if (!clip) continue;
        if (AudioManager::Clip* entry = EntryOf(*manager, recipes[i])) *entry = std::move(clip);
        filled[i] = true;
        --left;
    }
    if (left > 0) return;
    // The bank is whole: the manager is as if it had been installed all at once.
    manager->clipOnDemand = nullptr;
    maker = nullptr;
    SetEnabled(false);
}

}  // namespace Fireworks::Content::Sounds
