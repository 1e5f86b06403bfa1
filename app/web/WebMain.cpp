// The fireworks program in a web browser: WebGL2 on the page's canvas, the
// browser's frame callback as the main loop, touch and mouse as the one
// pointer, Web Audio, saves in localStorage. Options come from the address:
// ?autoplay (the scripted player), ?seed=N (the game's and the player's seed),
// ?steps=N (N fixed steps of 1/60 s per drawn frame), ?safe-area=L,T,R,B (cut-outs
// to emulate, in CSS pixels, added to the real ones).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/FrameClock.h"
#include "app/render/Gl.h"
#include "app/render/Renderer.h"
#include "app/web/AudioQueue.h"
#include "app/web/BrowserClipRecorder.h"
#include "app/web/PageClipboard.h"
#include "app/web/PageOptions.h"
#include "content/ArtPack.h"
#include "content/GameScene.h"
#include "content/UiKit.h"
#include "content/audio/SoundCache.h"
#include "content/audio/SoundMaker.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/LinkLauncher.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SnapshotPreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "framework/save/SaveManager.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIViewData.h"
#include "game/stages/StagesManager.h"

extern "C" {
int fw_audio_open(int rate);
int fw_audio_ready();
double fw_audio_played();
void fw_audio_push(const float* samples, int frames);
void fw_audio_pause(int paused);
char* fw_storage_read(const char* key, int* failed);
char* fw_storage_write(const char* key, const char* text);
void fw_open_link(const char* url);
void fw_safe_area(float* out);
char* fw_user_agent();
char* fw_page_query();
void fw_report(const char* json);
int fw_clipboard_write(const char* text);
char* fw_clipboard_held();
void fw_clipboard_read();
void fw_sound_cache_read();
void fw_sound_cache_write(const std::uint8_t* bytes, int size);
}

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kStorageKey = "fireworks-workshop.prefs";

std::string TakeText(char* text) {
    if (!text) return {};
    std::string copy(text);
    std::free(text);
    return copy;
}

// localStorage under one key: one setItem per batch, so a batch lands whole.
class BrowserStorage final : public Engine::SnapshotStorage {
public:
    bool Read(std::optional<std::string>* text, std::string* reason) override {
        int failed = 0;
        char* got = fw_storage_read(kStorageKey, &failed);
        if (failed) {
            *reason = TakeText(got);
            return false;
        }
        if (got) *text = TakeText(got);
        return true;
    }
    bool Write(std::string_view text, std::string* reason) override {
        const std::string copy(text);
        char* error = fw_storage_write(kStorageKey, copy.c_str());
        if (!error) return true;
        *reason = TakeText(error);
        return false;
    }
};

// Platform::OpenURL has already refused anything but http(s) addresses.
class BrowserLinkLauncher final : public Engine::LinkLauncher {
public:
    bool Launch(const std::string& url) override {
        fw_open_link(url.c_str());
        return true;
    }
};

App::Web::PageClipboard* pageClipboard = nullptr;

std::unique_ptr<App::Web::PageClipboard> MakePageClipboard() {
    auto made = std::make_unique<App::Web::PageClipboard>(App::Web::PageClipboard::Page{
        .write = [](const std::string& text) { return fw_clipboard_write(text.c_str()) != 0; },
        .held = [] { return TakeText(fw_clipboard_held()); },
        .read = [] { fw_clipboard_read(); },
    });
    pageClipboard = made.get();
    return made;
}

// The sound bank a visit before kept in the page's storage (IndexedDB: localStorage holds too
// little). Asked for at the start; until it comes, or when there is none or it is refused, the
// frames make the clips as without it, and a bank made here is kept for the next visit.
enum class EnSoundCache { ASKED, TAKEN, REFUSED, KEPT };
EnSoundCache soundCache = EnSoundCache::ASKED;

const char* SoundCacheName(EnSoundCache state) {
    switch (state) {
        case EnSoundCache::ASKED:
            return "asked";
        case EnSoundCache::TAKEN:
            return "taken";
        case EnSoundCache::REFUSED:
            return "refused";
        case EnSoundCache::KEPT:
            return "kept";
    }
    return "";
}

// Once the frames have made the whole bank, it is handed to the page's storage (copied there at once).
void KeepSoundsMade() {
    Fireworks::Content::Sounds::SoundMaker& maker = Fireworks::Content::Sounds::SharedMaker();
    if (soundCache != EnSoundCache::REFUSED || !maker.Done()) return;
    const std::vector<std::uint8_t> bytes = Fireworks::Content::Sounds::EncodeCache(maker.Bank());
    if (!bytes.empty()) fw_sound_cache_write(bytes.data(), static_cast<int>(bytes.size()));
    soundCache = EnSoundCache::KEPT;
}

std::string JsonEscaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out;
}

class WebGame {
public:
    explicit WebGame(App::Web::PageOptions pageOptions) : options(pageOptions) {}

    void Frame();
    void Pause(bool hidden);
    void ContextLost();
    void ContextRestored();

    // Pointer, in canvas CSS pixels from the top-left.
    void PointerDown(double x, double y) { scene->Events().PointerDown(ToDrawable(x, y), 0); }
    void PointerMove(double x, double y) { scene->Events().PointerMove(ToDrawable(x, y), 0); }
    void PointerUp(double x, double y) { scene->Events().PointerUp(ToDrawable(x, y), 0); }
    void PointerCancel() { scene->Events().PointerCancel(0); }
    bool Ready() const { return step == kSteps; }

    enum class Source { NONE, MOUSE, FINGER };
    Source pressedBy = Source::NONE;
    long finger = 0;

private:
    static constexpr int kSteps = 5;

    bool MakeContext();
    bool MakeRenderer();
    bool StartRenderer();
    bool FinishRenderer();
    void FollowCanvas();
    void DrawLoading(float progress);
    void FeedSound();
    void Report();
    glm::vec2 ToDrawable(double x, double y) const {
        return {static_cast<float>(x * drawable.x / css.x), static_cast<float>(drawable.y - y * drawable.y / css.y)};
    }

    App::Web::PageOptions options;
    int step = 0;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    bool contextLost = false;
    bool rebuildRenderer = false;
    std::unique_ptr<App::Renderer> renderer;
    std::unique_ptr<Engine::SnapshotPreferenceStore> store;
    std::unique_ptr<Engine::Scene> scene;
    std::unique_ptr<App::AutoPlayer> autoplayer;
    App::Web::BrowserClipRecorder* clips = nullptr;  // the scene's platform owns it
    std::optional<App::Web::AudioQueue> audio;
    std::vector<float> audioBuffer;
    App::FrameClock clock;
    glm::dvec2 css{1.0};
    glm::ivec2 drawable{0};
    std::string lastReport;
    long frames = 0;
};

bool WebGame::MakeContext() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = false;
    attributes.antialias = true;
    attributes.preserveDrawingBuffer = false;
    context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) return false;
    emscripten_webgl_make_context_current(context);
    std::string missing;
    return App::Gl::Load([](const char* name) { return emscripten_webgl_get_proc_address(name); }, &missing);
}

bool WebGame::MakeRenderer() {
    std::string error;
    renderer = App::Renderer::Create([](const char* name) { return emscripten_webgl_get_proc_address(name); }, &error);
    if (!renderer) Engine::Log::Debug("fireworks: cannot draw: " + error);
    return renderer != nullptr;
}

bool WebGame::StartRenderer() {
    std::string error;
    renderer = App::Renderer::Start([](const char* name) { return emscripten_webgl_get_proc_address(name); }, &error);
    if (!renderer) Engine::Log::Debug("fireworks: cannot draw: " + error);
    return renderer != nullptr;
}

bool WebGame::FinishRenderer() {
    // A context lost since the start took the handed-over programs with it: a whole new renderer.
    if (!renderer) {
        rebuildRenderer = false;
        return MakeRenderer();
    }
    std::string error;
    if (renderer->FinishStart(&error)) return true;
    Engine::Log::Debug("fireworks: cannot draw: " + error);
    renderer.reset();
    return false;
}

void WebGame::FollowCanvas() {
    double width = 0.0, height = 0.0;
    emscripten_get_element_css_size(kCanvas, &width, &height);
    const double ratio = emscripten_get_device_pixel_ratio();
    const glm::ivec2 wanted{std::max(1, static_cast<int>(std::lround(width * ratio))),
                            std::max(1, static_cast<int>(std::lround(height * ratio)))};
    css = {std::max(width, 1.0), std::max(height, 1.0)};
    if (wanted == drawable) return;
    drawable = wanted;
    emscripten_set_canvas_element_size(kCanvas, drawable.x, drawable.y);
    if (!scene) return;
    Engine::Platform& platform = scene->GetPlatform();
    platform.SetScreenSize(drawable.x, drawable.y);
    // The page's env(safe-area-inset-*) in CSS pixels, plus any asked for in the address.
    float insets[4] = {0, 0, 0, 0};
    fw_safe_area(insets);
    const auto pixels = [&](int side) {
        return static_cast<float>((insets[side] + static_cast<float>(options.safeArea[side])) * ratio);
    };
    platform.SetSafeAreaInsets(pixels(0), pixels(1), pixels(2), pixels(3));
}

// A bar across the middle of the screen, by scissored clears: it needs
// nothing the renderer makes, so it shows before anything is built.
void WebGame::DrawLoading(float progress) {
    namespace Gl = App::Gl;
    if (contextLost || context <= 0) return;
    Gl::Disable(GL_SCISSOR_TEST);
    Gl::Viewport(0, 0, drawable.x, drawable.y);
    Gl::ClearColor(0.05f, 0.06f, 0.14f, 1.0f);
    Gl::Clear(GL_COLOR_BUFFER_BIT);
    const int width = drawable.x * 6 / 10, height = std::max(6, drawable.y / 80);
    const int left = (drawable.x - width) / 2, bottom = drawable.y / 2 - height / 2;
    Gl::Enable(GL_SCISSOR_TEST);
    Gl::Scissor(left, bottom, width, height);
    Gl::ClearColor(0.16f, 0.18f, 0.3f, 1.0f);
    Gl::Clear(GL_COLOR_BUFFER_BIT);
    Gl::Scissor(left, bottom, static_cast<int>(static_cast<float>(width) * std::clamp(progress, 0.0f, 1.0f)), height);
    Gl::ClearColor(1.0f, 0.72f, 0.25f, 1.0f);
    Gl::Clear(GL_COLOR_BUFFER_BIT);
    Gl::Disable(GL_SCISSOR_TEST);
}

void WebGame::FeedSound() {
    if (!audio || !fw_audio_ready()) return;
    audio->Played(static_cast<std::int64_t>(fw_audio_played()));
    const int wanted = audio->FramesWanted();
    if (wanted <= 0) return;
    audioBuffer.resize(static_cast<size_t>(wanted) * 2);
    scene->Service<Engine::AudioEngine>().Render(audioBuffer.data(), wanted);
    fw_audio_push(audioBuffer.data(), wanted);
    audio->Sent(wanted);
}

void WebGame::Report() {
    const auto* stages = scene->FindFirstObjectOfType<Fireworks::StagesManager>();
    const auto* screen = Tamber::UI::UIManager::CurrentScreen().Get();
    std::size_t particles = 0;
    for (const auto* system : scene->FindObjectsOfType<Engine::ParticleSystem>()) particles += system->VisibleCount();
    std::string json =
        "{\"ready\":true,\"stage\":\"" + JsonEscaped(stages ? stages->GetCurrentStageName() : "") + "\",\"screen\":\"" +
        JsonEscaped(screen ? screen->GetGameObject().Name() : "") + "\",\"frames\":" + std::to_string(frames) +
        ",\"time\":" + std::to_string(scene->GetTime().time) + ",\"particles\":" + std::to_string(particles) +
        ",\"money\":" + std::to_string(Tamber::Save::SaveManager::GetKey("Money", -1)) +
        ",\"keys\":" + std::to_string(store->Keys().size()) + ",\"durable\":" + (store->Durable() ? "true" : "false") +
        ",\"launches\":" + std::to_string(autoplayer ? autoplayer->Launches() : 0) +
        ",\"audioPlayed\":" + std::to_string(audio ? static_cast<long long>(fw_audio_played()) : -1LL) +
        ",\"soundCache\":\"" + SoundCacheName(soundCache) + "\",\"soundsMade\":" +
        std::to_string(Fireworks::Content::Sounds::SharedMaker().Synthesised()) +
        ",\"buttons\":{";
    // Where the front screen's live buttons are, in CSS pixels from the top-left, as a page script would tap them.
    if (screen) {
        bool first = true;
        for (const auto* button : screen->GetGameObject().GetComponentsInChildren<Engine::Button>(false)) {
            const auto* rect = dynamic_cast<const Engine::RectTransform*>(&button->GetGameObject().GetTransform());
            if (!rect || !button->IsInteractable()) continue;
            const glm::vec2 at = rect->WorldRect().Center();
            const double x = at.x * css.x / drawable.x, y = (drawable.y - at.y) * css.y / drawable.y;
            json += std::string(first ? "" : ",") + "\"" + JsonEscaped(button->GetGameObject().Name()) + "\":[" +
                    std::to_string(x) + "," + std::to_string(y) + "]";
            first = false;
        }
    }
    json += "}}";
    if (json == lastReport) return;
    lastReport = json;
    fw_report(json.c_str());
}

void WebGame::Frame() {
    ++frames;
    FollowCanvas();
    // Start-up, one piece per frame so the bar moves: nothing here can use a thread.
    if (step < kSteps) {
        switch (step) {
            case 0:
                if (!MakeContext()) {
                    Engine::Log::Debug("fireworks: this browser gives no WebGL2");
                    emscripten_cancel_main_loop();
                    return;
                }
                // The shaders are handed over now: the browser compiles them while the art and the
                // scene are made, and the last step only waits for what is left.
                if (!StartRenderer()) {
                    emscripten_cancel_main_loop();
                    return;
                }
                break;
            case 1:
                // The sounds are not waited for: the game's frames make them once it is up.
                // Painted at build time and downloaded with the fonts; painted here only without it.
                Fireworks::Content::UseArtPack("/art.pack");
                Fireworks::Content::DrawMenuSheets();
                break;
            case 2: {
                store = std::make_unique<Engine::SnapshotPreferenceStore>(std::make_unique<BrowserStorage>());
                if (!store->MovedAside().empty()) {
                    // Kept where a curious player (or a bug report) can still find it.
                    char* error = fw_storage_write("fireworks-workshop.prefs.unreadable", store->MovedAside().c_str());
                    std::free(error);
                }
                scene = std::make_unique<Engine::Scene>(options.seed);
                scene->MakeActive();
                scene->SetPreferences(store.get());
                Engine::Platform& platform = scene->GetPlatform();
                platform.SetOperatingSystem(TakeText(fw_user_agent()));
                platform.SetLinkLauncher(std::make_unique<BrowserLinkLauncher>());
                platform.SetClipboard(MakePageClipboard());
                auto recorder = std::make_unique<App::Web::BrowserClipRecorder>();
                clips = recorder.get();
                platform.SetClipRecorder(std::move(recorder));
                drawable = {0, 0};
                FollowCanvas();
                const int rate = fw_audio_open(48000);
                if (rate > 0) {
                    audio.emplace(rate);
                    scene->Service<Engine::AudioEngine>().SetOutputRate(rate);
                } else {
                    Engine::Log::Debug("fireworks: this browser gives no Web Audio; playing silently");
                }
                Fireworks::Content::BuildGameScene(*scene);
                Fireworks::Content::ForgetArtPack();  // every sheet has been taken from it
                if (options.autoplay) autoplayer = std::make_unique<App::AutoPlayer>(options.seed);
                break;
            }
            case 3:
                if (contextLost) return;  // the renderer is made once the context is back
                if (!FinishRenderer()) {
                    emscripten_cancel_main_loop();
                    return;
                }
                break;
            default:
                break;
        }
        ++step;
        if (step < kSteps) {
            const float progress = static_cast<float>(step) / static_cast<float>(kSteps - 1);
            DrawLoading(progress);
            fw_report(("{\"ready\":false,\"loading\":" + std::to_string(progress) + "}").c_str());
            return;
        }
    }
    if (rebuildRenderer && !contextLost) {
        rebuildRenderer = false;
        if (!MakeRenderer()) return;
    }
    const float dt = options.steps > 0 ? 1.0f / 60.0f : clock.Step(emscripten_performance_now() / 1000.0);
    for (int tick = 0; tick < std::max(options.steps, 1); ++tick) {
        if (autoplayer) autoplayer->BeforeTick(*scene);
        // A frame's saves land together, as on the desktop.
        Engine::PreferenceBatch frameSaves(*store);
        if (tick == 0 && pageClipboard) pageClipboard->Deliver();
        scene->Tick(dt);
    }
    FeedSound();
    KeepSoundsMade();
    if (renderer && !contextLost && scene->FrameReadyToShow()) {
        renderer->Render(*scene, drawable.x, drawable.y);
        if (clips) clips->AfterFrame();
    }
    Report();
}

void WebGame::Pause(bool hidden) {
    if (hidden) {
        emscripten_pause_main_loop();
    } else {
        // The time away is not game time: the first frame back is a normal step.
        clock = App::FrameClock();
        emscripten_resume_main_loop();
    }
    if (audio) fw_audio_pause(hidden ? 1 : 0);
}

void WebGame::ContextLost() {
    contextLost = true;
    // Every buffer, texture and program went with the context. Let go of them
    // now, while deleting is a silent no-op; a new renderer makes them again.
    if (renderer) rebuildRenderer = true;
    renderer.reset();
}

void WebGame::ContextRestored() {
    contextLost = false;
    if (context > 0) emscripten_webgl_make_context_current(context);
}

WebGame* game = nullptr;

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void*) {
    if (!game->Ready() || event->button != 0) return EM_FALSE;
    // The canvas fills the page from its top-left corner; moves and lifts come from the whole document.
    const double x = static_cast<double>(event->clientX), y = static_cast<double>(event->clientY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (game->pressedBy != WebGame::Source::NONE) return EM_TRUE;
            game->pressedBy = WebGame::Source::MOUSE;
            game->PointerDown(x, y);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (game->pressedBy == WebGame::Source::MOUSE) game->PointerMove(x, y);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (game->pressedBy != WebGame::Source::MOUSE) return EM_TRUE;
            game->pressedBy = WebGame::Source::NONE;
            game->PointerUp(x, y);
            return EM_TRUE;
        default:
            return EM_FALSE;
    }
}

// The first finger down is the pointer until it lifts; other fingers are ignored.
// Returning true keeps the browser from making mouse events of the touches too.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void*) {
    if (!game->Ready()) return EM_TRUE;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged) continue;
        const double x = static_cast<double>(touch.targetX), y = static_cast<double>(touch.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (game->pressedBy != WebGame::Source::NONE) continue;
            game->pressedBy = WebGame::Source::FINGER;
            game->finger = touch.identifier;
            game->PointerDown(x, y);
            continue;
        }
        if (game->pressedBy != WebGame::Source::FINGER || touch.identifier != game->finger) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            game->PointerMove(x, y);
        } else {
            game->pressedBy = WebGame::Source::NONE;
            if (type == EMSCRIPTEN_EVENT_TOUCHEND)
                game->PointerUp(x, y);
            else
                game->PointerCancel();
        }
    }
    return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    game->Pause(event->hidden != 0);
    return EM_FALSE;
}

EM_BOOL OnContextLost(int, const void*, void*) {
    Engine::Log::Debug("fireworks: the WebGL context was lost; waiting for it to come back");
    game->ContextLost();
    return EM_TRUE;  // asks the browser to restore it
}

EM_BOOL OnContextRestored(int, const void*, void*) {
    Engine::Log::Debug("fireworks: the WebGL context is back; drawing again");
    game->ContextRestored();
    return EM_TRUE;
}

}  // namespace

// The page's answer to a paste request: the text (malloc'd, taken here), or 0 when the player declined.
extern "C" EMSCRIPTEN_KEEPALIVE void fw_clipboard_arrived(char* text) {
    if (!pageClipboard) {
        std::free(text);
        return;
    }
    pageClipboard->Arrived(text ? std::optional<std::string>(TakeText(text)) : std::nullopt);
}

// The page's answer to fw_sound_cache_read: the stored bytes (malloc'd, taken here), or none.
extern "C" EMSCRIPTEN_KEEPALIVE void fw_sound_cache_arrived(std::uint8_t* bytes, int size) {
    namespace Sounds = Fireworks::Content::Sounds;
    std::string why = "none yet";
    std::optional<std::vector<Sounds::Clip>> clips;
    if (bytes && size > 0) clips = Sounds::DecodeCache({bytes, static_cast<std::size_t>(size)}, &why);
    std::free(bytes);
    if (clips) {
        // Whatever the frames made meanwhile stays; the rest is taken, and the fill moves it in.
        Sounds::SharedMaker().Take(std::move(*clips));
        soundCache = EnSoundCache::TAKEN;
        return;
    }
    Engine::Log::Info("Sounds: no cache taken (" + why + "); making the bank");
    soundCache = EnSoundCache::REFUSED;
}

int main() {
    // Log lines go to the console as plain messages: none of them is a page error.
    Engine::Log::SetSink(
        [](std::string_view line) { std::printf("%.*s\n", static_cast<int>(line.size()), line.data()); });
    game = new WebGame(App::Web::ParsePageQuery(TakeText(fw_page_query())));
    fw_sound_cache_read();
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
    // Moves and lifts outside the canvas still belong to a press that began on it.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, OnMouse);
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_FALSE, OnContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_FALSE, OnContextRestored);
    emscripten_set_main_loop([] { game->Frame(); }, 0, false);
    return 0;
}
