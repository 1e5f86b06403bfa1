#include "app/SdlClipboard.h"

#include <SDL.h>

namespace App {

bool SdlClipboard::SetText(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

std::string SdlClipboard::GetText() {
    // SDL hands back a copy to free, "" when there is no text.
    char* held = SDL_GetClipboardText();
    if (!held) return "";
    std::string text(held);
    SDL_free(held);
    return text;
}

}  // namespace App
