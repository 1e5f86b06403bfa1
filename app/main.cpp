// The fireworks program. Until the game window exists it runs the engine
// headless: it opens the save store, ticks the scene and prints what it has.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "framework/save/SaveManager.h"

namespace {

void PrintUsage(std::FILE* out) {
    std::fputs(
        "usage: fireworks [--data-dir DIR] [--frames N] [--help]\n"
        "  --data-dir DIR  folder of the save store (default: $XDG_DATA_HOME/fireworks-workshop)\n"
        "  --frames N      frames of 1/60 s to run (default 60)\n",
        out);
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "fireworks: %s\n", message.c_str());
    PrintUsage(stderr);
    return 2;
}

bool ParseCount(const char* text, long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && out >= 0 && out <= 100'000'000;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir;
    long frames = 60;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintUsage(stdout);
            return 0;
        }
        if (arg == "--data-dir" || arg == "--frames") {
            if (i + 1 >= argc) return Fail(arg + " needs a value");
            const char* value = argv[++i];
            if (arg == "--data-dir") {
                dataDir = value;
            } else if (!ParseCount(value, frames)) {
                return Fail(std::string("--frames needs a whole number, not \"") + value + "\"");
            }
            continue;
        }
        return Fail("unknown option \"" + arg + "\"");
    }

    Engine::Log::SetSink(
        [](std::string_view line) { std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data()); });
    if (dataDir.empty()) dataDir = Engine::DefaultDataDirectory();
    std::string error;
    if (dataDir.empty() || !Engine::EnsureDirectory(dataDir, &error)) {
        std::fprintf(stderr, "fireworks: cannot use the data folder: %s\n",
                     error.empty() ? "no home folder found" : error.c_str());
        return 1;
    }
    const std::string storePath = Engine::PreferenceFilePath(dataDir);
    auto store = Engine::SqlitePreferenceStore::Open(storePath);
    if (!store) {
        std::fprintf(stderr, "fireworks: cannot open the save store at %s\n", storePath.c_str());
        return 1;
    }

    Engine::Scene scene;
    scene.SetPreferences(store.get());
    scene.CreateObject("Save").AddComponent<Tamber::Save::SaveManager>();
    for (long i = 0; i < frames; ++i) scene.Tick(1.0f / 60.0f);

    std::printf("Fireworks Workshop: engine preview, no game window yet.\n");
    std::printf("  save store:  %s\n", storePath.c_str());
    std::printf("  money saved: %d\n", Tamber::Save::SaveManager::GetKey("Money", 0));
    std::printf("  ran %ld frames, %.2f s of game time, %zu objects in the scene\n", frames, scene.GetTime().time,
                scene.ObjectCount());
    return 0;
}
