#pragma once

#include "engine/core/Scene.h"
#include "framework/currency/Currency.h"
#include "framework/currency/CurrencyManager.h"

namespace CurrencyTests {

// Made the way the scene is loaded: fields first, then the object becomes active.
inline Tamber::Currency::CurrencyManager& NewWallet(Engine::Scene& _scene, Tamber::Currency::Currency* _money,
                                                    Tamber::Currency::Currency* _crystal) {
    auto& object = _scene.CreateObject("Wallet");
    object.SetActive(false);
    auto& wallet = object.AddComponent<Tamber::Currency::CurrencyManager>();
    wallet.money = _money;
    wallet.crystal = _crystal;
    object.SetActive(true);
    return wallet;
}

}  // namespace CurrencyTests
