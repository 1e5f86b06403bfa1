#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/assets/ObjectTemplate.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/audio/AudioManager.h"
#include "framework/currency/Currency.h"
#include "framework/currency/CurrencyAnimation.h"

namespace CurrencyTests {

using Journal = std::vector<std::string>;
using Tamber::Currency::Currency;
using Tamber::Currency::CurrencyAnimation;

// An in-memory store that writes "save <key>=<value>" into the journal for every integer it stores.
class RecordingStore final : public Engine::PreferenceStore {
public:
    explicit RecordingStore(Journal& _journal) : journal(_journal) {}

    int GetInt(std::string_view key, int defaultValue) const override { return inner.GetInt(key, defaultValue); }
    float GetFloat(std::string_view key, float defaultValue) const override {
        return inner.GetFloat(key, defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return inner.GetString(key, defaultValue);
    }
    Kind KindOf(std::string_view key) const override { return inner.KindOf(key); }
    bool SetInt(std::string_view key, int value) override {
        journal.push_back("save " + std::string(key) + "=" + std::to_string(value));
        return inner.SetInt(key, value);
    }
    bool SetFloat(std::string_view key, float value) override { return inner.SetFloat(key, value); }
    bool SetString(std::string_view key, std::string_view value) override { return inner.SetString(key, value); }
    bool DeleteKey(std::string_view key) override { return inner.DeleteKey(key); }

private:
    Journal& journal;
    Engine::MemoryPreferenceStore inner;
};

// The pieces of a wallet in a scene, with one journal for everything that
// happens, in order: saves, every log line (so the audio manager's "Play <key>"
// for each sound) and the events of the currencies Record is given. The owning
// fixture must destroy its scene before this bench, so nothing writes into a
// store that is gone.
class WalletBench {
public:
    WalletBench(Engine::Scene& _scene, Engine::Transform* _uiRoot) : scene(_scene), uiRoot(_uiRoot) {
        scene.SetPreferences(&store);
        previousSink = Engine::Log::SetSink([this](std::string_view line) { journal.emplace_back(line); });
        auto& audio = scene.CreateObject("Audio");
        audio.SetActive(false);
        auto& manager = audio.AddComponent<Tamber::Audio::AudioManager>();
        manager.isDebug = true;
        for (auto* clip :
             {&manager.spentMoney, &manager.spawnMoney, &manager.addMoney, &manager.notEnoughMoney,
              &manager.spentCrystal, &manager.spawnCrystal, &manager.addCrystal, &manager.notEnoughCrystal})
            *clip = Engine::AudioClip::Create("beep", std::vector<float>(50, 0.1f), 1, 1000);
        audio.SetActive(true);
    }
    ~WalletBench() { Engine::Log::SetSink(std::move(previousSink)); }
    WalletBench(const WalletBench&) = delete;
    WalletBench& operator=(const WalletBench&) = delete;

    Currency& NewCurrency(const std::string& _name, int _startValue, CurrencyAnimation* _animation = nullptr) {
        auto& currency = scene.CreateObject(_name).AddComponent<Currency>();
        currency.startValue = _startValue;
        currency.currencyAnimation = _animation;
        return currency;
    }

    // A full-screen animation under the UI root whose icons start by default
    // at defaultStart and fly to finish (anchored to the upper-left corner).
    CurrencyAnimation& NewAnimation() {
        auto& object = Rect("CurrencyAnimation", {0.5f, 0.5f}, {0.0f, 0.0f}, uiRoot);
        auto& area = static_cast<Engine::RectTransform&>(object.GetTransform());
        area.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        area.SetSizeDelta({0.0f, 0.0f});
        auto& animation = object.AddComponent<CurrencyAnimation>();
        finish = &Rect("Finish", {0.0f, 1.0f}, {150.0f, -120.0f}, uiRoot);
        finishIcon = &Rect("FinishIcon", {0.0f, 1.0f}, {150.0f, -120.0f}, uiRoot);
        defaultStart = &Rect("DefaultStart", {0.5f, 0.0f}, {0.0f, 400.0f}, uiRoot);
        otherStart = &Rect("OtherStart", {1.0f, 0.5f}, {-200.0f, 0.0f}, uiRoot);
        animation.finishTransform = static_cast<Engine::RectTransform*>(&finish->GetTransform());
        animation.defaultStartTransform = static_cast<Engine::RectTransform*>(&defaultStart->GetTransform());
        animation.finishIcon = &finishIcon->GetTransform();
        animation.iconPrefab = &coin;
        if (auto* top = dynamic_cast<Engine::RectTransform*>(uiRoot)) top->RefreshLayout();
        return animation;
    }

    // Journals every event of the currency as "<name> <event> [argument]".
    void Record(Currency& _currency, const std::string& _name) {
        _currency.OnInit.Add([this, _name](int v) { journal.push_back(_name + " OnInit " + std::to_string(v)); });
        _currency.OnChanging.Add(
            [this, _name](int v) { journal.push_back(_name + " OnChanging " + std::to_string(v)); });
        _currency.OnAdding.Add([this, _name](int v) { journal.push_back(_name + " OnAdding " + std::to_string(v)); });
        _currency.OnSpent.Add([this, _name] { journal.push_back(_name + " OnSpent"); });
        _currency.OnNotEnough.Add([this, _name] { journal.push_back(_name + " OnNotEnough"); });
    }

    Journal Take() { return std::exchange(journal, {}); }

    Engine::Scene& scene;
    Engine::Transform* uiRoot;
    Journal journal;
    RecordingStore store{journal};
    Engine::GameObject* finish = nullptr;
    Engine::GameObject* finishIcon = nullptr;
    Engine::GameObject* defaultStart = nullptr;
    Engine::GameObject* otherStart = nullptr;
    const Engine::ObjectTemplate coin{"Coin", [](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
                                          auto& go = s.CreateObject<Engine::RectTransform>("Coin", parent);
                                          go.AddComponent<Engine::Image>();
                                          return go;
                                      }};

private:
    // A 100 x 100 rectangle whose pivot sits at _offset from the anchor point _anchor of its parent.
    Engine::GameObject& Rect(const std::string& _name, glm::vec2 _anchor, glm::vec2 _offset,
                             Engine::Transform* _parent) {
        auto& go = scene.CreateObject<Engine::RectTransform>(_name, _parent);
        auto& rect = static_cast<Engine::RectTransform&>(go.GetTransform());
        rect.SetAnchors(_anchor, _anchor);
        rect.SetAnchoredPosition(_offset);
        return go;
    }

    Engine::Log::Sink previousSink;
};

}  // namespace CurrencyTests
