#pragma once

#include <string>

#include "engine/platform/Clipboard.h"

namespace App {

// The desktop's clipboard through SDL (needs SDL's video subsystem).
class SdlClipboard final : public Engine::Clipboard {
public:
    bool SetText(const std::string& text) override;
    std::string GetText() override;
};

}  // namespace App
