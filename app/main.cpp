// The fireworks program: the game in a desktop window, or, with --frames, a
// fixed number of frames run as fast as they go (for screenshots and checks).
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include <SDL.h>

#if __has_include(<sys/utsname.h>)
#include <sys/utsname.h>
#endif

#include "app/AppOptions.h"
#include "app/AudioDevice.h"
#include "app/AutoPlayer.h"
#include "app/DataFolderLock.h"
#include "app/DesktopClipRecorder.h"
#include "app/DesktopWindow.h"
#include "app/FrameClock.h"
#include "app/PointerInput.h"
#include "app/Screenshot.h"
#include "app/SdlClipboard.h"
#include "app/render/ClipCapture.h"
#include "app/render/Renderer.h"
#include "content/ArtPack.h"
#include "content/UiKit.h"
#include "content/audio/SoundMaker.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "engine/render/Font.h"

#include "content/GameScene.h"

namespace {

constexpr int kBadData = 1;
constexpr int kBadUsage = 2;
constexpr int kNoGraphics = 3;
constexpr int kAlreadyRunning = 4;

// SDL turns SIGINT and SIGTERM into a quit event; a closed terminal (SIGHUP) and SIGQUIT end the
// game the same way, at the end of a frame, so that what it holds is saved.
volatile std::sig_atomic_t quitSignal = 0;

void OnQuitSignal(int) { quitSignal = 1; }

void QuitOnHangUp() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGHUP, &action, nullptr);
    sigaction(SIGQUIT, &action, nullptr);
}

int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "fireworks: %s\n", message.c_str());
    return status;
}

// A folder can exist and still refuse files (read-only mounts, foreign owners);
// finding out now beats losing the first save.
bool CanWriteInto(const std::string& dir, std::string* error) {
    const std::string probe = dir + "/.write-check-" + std::to_string(getpid());
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
        *error = "cannot write into " + dir + ": " + std::strerror(errno);
        return false;
    }
    close(fd);
    unlink(probe.c_str());
    return true;
}

// Ends the process without the rest of the teardown. Under the sanitizers the exit stays whole,
// since their leak check runs there.
#if defined(__SANITIZE_ADDRESS__)
#define FW_WHOLE_EXIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define FW_WHOLE_EXIT 1
#endif
#endif
[[noreturn]] void LeaveQuickly(int status) {
    std::fflush(nullptr);
#ifdef FW_WHOLE_EXIT
    // The whole exit tears down the tables the sound threads read: they end first.
    Fireworks::Content::Sounds::SharedMaker().Stop();
    std::exit(status);
#else
    std::_Exit(status);
#endif
}

std::string SystemDescription() {
    std::string text = SDL_GetPlatform();
#if __has_include(<sys/utsname.h>)
    utsname name{};
    if (uname(&name) == 0) text += std::string(" ") + name.release + " " + name.machine;
#endif
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const App::ParsedOptions parsed = App::ParseOptions(argc, argv);
    if (!parsed.Ok()) {
        std::fprintf(stderr, "fireworks: %s\n", parsed.error.c_str());
        App::PrintUsage(stderr);
        return kBadUsage;
    }
    const App::AppOptions& options = parsed.options;
    if (options.help) {
        App::PrintUsage(stdout);
        return 0;
    }
    Engine::Log::SetConsoleSink();

    // The art painted at build time sits beside the program; without it the art is painted here.
    std::string artPack;
    if (char* base = SDL_GetBasePath()) {
        artPack = std::string(base) + "art.pack";
        SDL_free(base);
    }
    // The menu art needs nothing but time: it is read (or painted) while the window and GL come
    // up, and the scene is built only after that thread is joined, so it sees the pack.
    std::thread menuArt([&artPack] {
        if (!artPack.empty()) Fireworks::Content::UseArtPack(artPack);
        Fireworks::Content::DrawMenuSheets();
        // The UI's fonts are read here as well, rather than inside the first frame.
        Engine::Font::Get(Engine::EnFontStyle::NORMAL);
        Engine::Font::Get(Engine::EnFontStyle::BOLD);
    });
    struct JoinOnExit {
        std::thread& thread;
        ~JoinOnExit() {
            if (thread.joinable()) thread.join();
        }
    } joinMenuArt{menuArt};

    std::string dataDir = options.dataDir.empty() ? Engine::DefaultDataDirectory() : options.dataDir;
    std::string error;
    if (dataDir.empty()) return Fail(kBadData, "cannot find a data folder: no home folder; pass --data-dir DIR");
    if (!Engine::EnsureDirectory(dataDir, &error) || !CanWriteInto(dataDir, &error))
        return Fail(kBadData, "cannot use the data folder: " + error);
    std::unique_ptr<App::DataFolderLock> folderLock;
    switch (App::DataFolderLock::Acquire(dataDir, &folderLock, &error)) {
        case App::DataFolderLock::Outcome::HELD:
            break;
        case App::DataFolderLock::Outcome::TAKEN:
            return Fail(kAlreadyRunning, error);
        case App::DataFolderLock::Outcome::FAILED:
            return Fail(kBadData, "cannot use the data folder: " + error);
    }
    QuitOnHangUp();
    const std::string storePath = Engine::PreferenceFilePath(dataDir);
    // The store is opened (on a first start: made, which waits for the disk) while the window comes up.
    std::unique_ptr<Engine::SqlitePreferenceStore> store;
    std::string storeError;
    std::thread storeOpening([&] { store = Engine::SqlitePreferenceStore::Open(storePath, &storeError); });
    JoinOnExit joinStoreOpening{storeOpening};

    const bool timed = options.frames > 0;
    // Shown even for timed runs: some drivers leave a hidden window's pixels undefined.
    auto window = App::DesktopWindow::Open({.width = options.width, .height = options.height, .vsync = !timed}, &error);
    storeOpening.join();
    if (!store) return Fail(kBadData, "cannot open the save store: " + storeError);
    if (!window) return Fail(kNoGraphics, error);
    // The sounds come on threads of their own from now on, from the bank a start before kept in the
    // folder or else made anew (and kept); nothing waits for the whole bank, and a clip played
    // before its turn is made at once. Only once the folder is held, so no other game writes the
    // cache meanwhile, and once the window is up: making the bank beside the driver's start slowed
    // the window more than it gained.
    Fireworks::Content::Sounds::SharedMaker().UseCache(dataDir);
    Fireworks::Content::Sounds::SharedMaker().MakeInBackground(
        Fireworks::Content::Sounds::SoundMaker::BackgroundThreads());
    // A failure from here on returns from main, whose exit tears down the tables those threads
    // read: they end first.
    struct StopSoundsOnReturn {
        ~StopSoundsOnReturn() { Fireworks::Content::Sounds::SharedMaker().Stop(); }
    } stopSounds;
    // Held so that the exit can end it before the rest (see LeaveQuickly).
    auto ownedScene = std::make_unique<Engine::Scene>();
    Engine::Scene& scene = *ownedScene;
    scene.SetPreferences(store.get());
    Engine::Platform& platform = scene.GetPlatform();
    platform.SetOperatingSystem(options.os.empty() ? SystemDescription() : options.os);
    platform.SetClipboard(std::make_unique<App::SdlClipboard>());
    App::DesktopClipRecorder::Settings clipSettings;
    if (!options.clipsDir.empty()) clipSettings.folder = [dir = options.clipsDir] { return dir; };
    auto clipOwned = std::make_unique<App::DesktopClipRecorder>(std::move(clipSettings));
    App::DesktopClipRecorder& clips = *clipOwned;
    platform.SetClipRecorder(std::move(clipOwned));
    // Emulates a phone's cut-outs, in drawable pixels like the screen size.
    const App::AppOptions::Insets& cut = options.safeArea;
    platform.SetSafeAreaInsets(static_cast<float>(cut.left), static_cast<float>(cut.top), static_cast<float>(cut.right),
                               static_cast<float>(cut.bottom));
    App::PointerInput pointer;
    glm::ivec2 windowSize{-1}, drawable{-1};
    const auto followWindow = [&] {
        const glm::ivec2 w = window->WindowSize(), d = window->DrawableSize();
        if (w == windowSize && d == drawable) return;
        windowSize = w;
        drawable = d;
        platform.SetScreenSize(d.x, d.y);
        pointer.SetSizes(w.x, w.y, d.x, d.y);
    };
    followWindow();
    // Timed runs stay silent, so that nothing they do depends on a sound card.
    std::unique_ptr<App::AudioDevice> sound;
    if (!timed) {
        sound = App::AudioDevice::Open(&error);
        Engine::Log::Debug(sound ? "fireworks: sound through " + sound->Description()
                                 : "fireworks: " + error + "; playing silently");
    }
    Engine::AudioEngine& mixer = scene.Service<Engine::AudioEngine>();
    if (sound) mixer.SetOutputRate(sound->Rate());
    menuArt.join();
    // The scene is built on a thread of its own while this one, which holds the GL context, starts
    // the renderer and readies its shaders: the one is all CPU, the other all driver, and neither
    // touches the other's part. (The clip recorder's capture is set here too; the scene only asks
    // for it once a launch is under way.)
    std::thread building([&scene] {
        Fireworks::Content::BuildGameScene(scene);
        // Every sheet has been taken from it by now.
        Fireworks::Content::ForgetArtPack();
    });
    JoinOnExit joinBuilding{building};
    auto renderer = App::Renderer::Start(&App::DesktopWindow::GetProcAddress, &error);
    if (!renderer) return Fail(kNoGraphics, "cannot draw: " + error);
    Engine::Log::Debug("fireworks: drawing with " + renderer->Description());
    if (auto capture = App::ClipCapture::Create(&App::DesktopWindow::GetProcAddress, &error))
        clips.SetCapture(std::move(capture));
    else
        clips.NoCapture("Clips can't be recorded here");
    const bool drawing = renderer->FinishStart(&error);
    building.join();
    if (!drawing) return Fail(kNoGraphics, "cannot draw: " + error);

    std::unique_ptr<App::AutoPlayer> autoplayer;
    if (options.autoplay) {
        autoplayer = std::make_unique<App::AutoPlayer>();
        autoplayer->saveClips = !options.clipsDir.empty();
    }

    App::FrameClock clock;
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    const auto now = [ticksPerSecond] { return static_cast<double>(SDL_GetPerformanceCounter()) / ticksPerSecond; };
    // The display's frame budget, which the AUTO render scale keeps to.
    SDL_DisplayMode mode{};
    const double budget = SDL_GetWindowDisplayMode(window->Handle(), &mode) == 0 && mode.refresh_rate > 0
                              ? 1.0 / mode.refresh_rate
                              : 1.0 / 60.0;
    bool running = true;
    // Counts drawn frames: --frames N ends after the Nth picture.
    for (long frame = 0; running;) {
        const double frameStart = now();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) running = false;
            pointer.Handle(event, scene.Events());
        }
        if (quitSignal) running = false;
        followWindow();
        if (autoplayer) autoplayer->BeforeTick(scene);
        const float dt = timed ? 1.0f / 60.0f : clock.Step(frameStart);
        {
            // A frame's saves land together: after a crash the store is as some whole frame left it.
            Engine::PreferenceBatch frameSaves(*store);
            scene.Tick(dt);
        }
        if (sound) sound->Feed([&](float* out, int frames) { mixer.Render(out, frames); });
        if (!scene.FrameReadyToShow()) continue;
        ++frame;
        renderer->Render(scene, drawable.x, drawable.y);
        clips.AfterFrame(dt, drawable.x, drawable.y);
        const bool last = timed && frame >= options.frames;
        if (last && !options.screenshot.empty()) {
            if (!App::WritePng(options.screenshot, drawable.x, drawable.y, renderer->ReadPixels(drawable.x, drawable.y),
                               &error))
                return Fail(kBadData, "cannot save the screenshot: " + error);
        }
        window->Swap();
        // Timed runs draw as fast as they go and must look the same on every machine: no adapting there.
        if (!timed) renderer->AddFrameTime(now() - frameStart, budget);
        if (last) running = false;
    }
    // Saves that failed are still held; this is their last chance.
    if (!store->RetryUnsavedWrites())
        return Fail(kBadData, std::to_string(store->UnsavedWriteCount()) + " saved values could not be written to " +
                                  storePath + "; they are lost");
    // The game's own state ends in order: the sound, the scene (whose parts may still save), then
    // the store, which closes its file. The window, GL and the libraries' teardown are left to the
    // system, which ends them with the process at once: one by one they were most of a short run's
    // exit. The data folder's lock is the system's to drop in any case.
    autoplayer.reset();
    sound.reset();
    ownedScene.reset();
    store.reset();
    Fireworks::Content::Sounds::SharedMaker().FinishKeeping();
    LeaveQuickly(0);
}
