/*
 * Puts together the running scene in one pass: managers and workshop first, then cameras, screens
 * and wallet, and last the stages and the parts that join them. Each helper builds one piece, and
 * the Screens record carries pointers from the UI code to the stage code. Order matters
 * throughout, because later calls take what earlier ones made; the tube strip, for one, is handed
 * on to the cap and mixing stages. Objects whose components read their settings on waking are put
 * to sleep first and woken once those settings are in.
 */
#include "content/GameScene.h"

#include <string>

#include <glm/vec3.hpp>

#include "content/Areas.h"
#include "content/BookUi.h"
#include "content/CapSpot.h"
#include "content/Catalogue.h"
#include "content/ContentAssets.h"
#include "content/CraftCues.h"
#include "content/Explosions.h"
#include "content/FillingStage.h"
#include "content/ItemStrip.h"
#include "content/LaunchUi.h"
#include "content/LeaveConfirm.h"
#include "content/MixingStage.h"
#include "content/OrdersUi.h"
#include "content/PlayerNames.h"
#include "content/PurchaseCues.h"
#include "content/SaveNotice.h"
#include "content/Settings.h"
#include "content/SharingUi.h"
#include "content/StartScreen.h"
#include "content/Storage.h"
#include "content/UiKit.h"
#include "content/Workshop.h"
#include "content/audio/SoundMaker.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerSnapshot.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/LookRotation.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "framework/currency/Currency.h"
#include "framework/currency/CurrencyAnimation.h"
#include "framework/currency/CurrencyManager.h"
#include "framework/notch/NotchClient.h"
#include "framework/save/SaveManager.h"
#include "framework/ui/UIDefaultAnimation.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIViewData.h"
#include "game/currency/CurrencyHandler.h"
#include "game/menus/StageAreaScreen.h"
#include "game/menus/StageStorageScreen.h"
#include "game/menus/StartScreen.h"
#include "game/picking/ItemDragManager.h"
#include "game/stages/FinishLaunchScreen.h"
#include "game/stages/SelectCapScreen.h"
#include "game/stages/SelectTubeScreen.h"
#include "game/stages/StageFilling.h"
#include "game/stages/StageLaunch.h"
#include "game/stages/StageMixing.h"
#include "game/stages/StageSelectCap.h"
#include "game/stages/StageSelectTube.h"
#include "game/stages/StageStartScreen.h"
#include "game/stages/StagesManager.h"
#include "game/stages/TutorialHand.h"

namespace Fireworks::Content {

namespace {

using Tamber::Audio::AudioManager;
using Tamber::UI::UIManager;
using Tamber::UI::UIViewData;

// The stage machine's cameras: where each stage looks at the workshop.
struct Shot {
    glm::vec3 eye;
    glm::vec3 target;
};

// Makes an object at the shot's eye and turns it along target minus eye, so the distance to the
// target has no effect, but the two points must differ. CameraStart, for example, goes from (0,
// 2.1, -1.9) to (0, 1.1, 1.2), a direction of (0, -1, 3.1): forward and a little down. The
// object's name matters too, as the blend table finds the launch camera by it.
Engine::VirtualCamera& StageCamera(Engine::Scene& scene, const std::string& name, const Shot& shot) {
    Engine::GameObject& go = scene.CreateObject(name);
    go.GetTransform().SetPosition(shot.eye);
    go.GetTransform().SetRotation(Engine::LookRotation(shot.target - shot.eye));
    auto& camera = go.AddComponent<Engine::VirtualCamera>();
    camera.fieldOfView = 55.0f;
    camera.SetPriority(0);
    return camera;
}

// Gives a mixer two snapshots that differ in the master volume: 0 decibels leaves the sound as it
// is, and kSilenceDecibels mutes it. The manager looks snapshots up on waking, so both must exist
// before its object is switched on. The slot then points at the new mixer.
void BuildMixer(Engine::GameObject& go, Engine::Ref<Engine::AudioMixer>& slot) {
    auto& mixer = go.AddComponent<Engine::AudioMixer>();
    mixer.AddSnapshot("Default").SetVolume(mixer.Master(), 0.0f);
    mixer.AddSnapshot("Mute").SetVolume(mixer.Master(), Engine::AudioMixer::kSilenceDecibels);
    slot = &mixer;
}

void BuildManagers(Engine::Scene& scene) {
    auto& save = scene.CreateObject("SaveManager").AddComponent<Tamber::Save::SaveManager>();
    save.nameProject = "FireworksWorkshop.";

    // Settings go in while the object is inactive: the manager looks its snapshots up when it wakes.
    Engine::GameObject& audioObject = scene.CreateObject("AudioManager");
    audioObject.SetActive(false);
    auto& audio = audioObject.AddComponent<AudioManager>();
    BuildMixer(scene.CreateObject("SoundMixer", &audioObject.GetTransform()), audio.soundMixer);
    BuildMixer(scene.CreateObject("MusicMixer", &audioObject.GetTransform()), audio.musicMixer);
    // The clips not made yet are made while the game runs, or at once when one is played.
    Sounds::SoundMaker& maker = Sounds::SharedMaker();
    maker.MakeInBackground(Sounds::SoundMaker::BackgroundThreads());
    Sounds::Install(maker, audio);
    audioObject.SetActive(true);
}

// Every stage's screen: a full-screen view, inactive until the UI manager shows it.
struct Screens {
    UIViewData* start = nullptr;
    UIViewData* tube = nullptr;
    UIViewData* filling = nullptr;
    UIViewData* mixing = nullptr;
    UIViewData* cap = nullptr;
    UIViewData* launch = nullptr;
    UIViewData* storage = nullptr;
    UIViewData* area = nullptr;
    UIViewData* settings = nullptr;
    UiArt art;
    StartScreen* startMenu = nullptr;
    Engine::Button* areaMenu = nullptr;  // answered by the area screen itself
    // StageScreen pushes each title bar's menu button here. When a screen answers its own button,
    // BuildUi must pop it straight after the call, before the next StageScreen pushes another on
    // top; a button left in the list gets the plain return to the menu at the end of
    // BuildGameScene.
    std::vector<Engine::Button*> menuButtons;
    Tamber::Currency::CurrencyAnimation* coinFlight = nullptr;
    Engine::GameObject* header = nullptr;  // asleep until the wallet exists: the counter follows it from waking
    Engine::Button* tubeMenu = nullptr;
    Engine::Button* tubeContinue = nullptr;
    Engine::Button* capMenu = nullptr;
    Engine::Button* capContinue = nullptr;
    UIViewData* finish = nullptr;
    UIViewData* notPlace = nullptr;
    UIViewData* orders = nullptr;
    UIViewData* share = nullptr;
    UIViewData* book = nullptr;
    Engine::Button* storageMenu = nullptr;
    Engine::Button* fillingMenu = nullptr;  // answered by the filling screen, which also clears its container
    Engine::Button* mixingMenu = nullptr;   // answered by the mixing screen, which also clears its container
    Engine::Transform* canvas = nullptr;
};

// A new player's money: enough for a first locked item.
constexpr int kStartMoney = 200;

// Adds a view that fills the root and switches it off at once. Components added to it later
// therefore stay asleep, and their fields can be set before the UI manager first shows the view.
UIViewData& View(Engine::Scene& scene, Engine::Transform& root, const std::string& name) {
    Engine::RectTransform& rect = UiFill(scene, name, root);
    auto& view = rect.GetGameObject().AddComponent<UIViewData>();
    rect.GetGameObject().SetActive(false);
    return view;
}

// A screen with a title bar at the top and the menu button in its corner.
UIViewData& StageScreen(Engine::Scene& scene, Engine::Transform& root, const UiArt& art, const std::string& name,
                        const std::string& title, Screens& screens) {
    UIViewData& view = View(scene, root, name);
    // The whole screen keeps inside the safe area, so its strip stays out of a home-gesture band too.
    view.GetGameObject().AddComponent<Tamber::Notch::NotchClient>();
    Engine::RectTransform& safe = UiFill(scene, "SafeArea", view.GetTransform());
    // In portrait the bar starts 150 below the top because the money counter, which hangs 14 down
    // and is 130 tall, ends at 144. In landscape the bar ends at 24 + 1040 = 1064, while on a 1920
    // wide frame the counter starts at 1920 - 24 - 340 = 1556.
    Engine::RectTransform& bar = UiBox(scene, "TitleBar", safe, {0.5f, 1.0f}, {0.5f, 1.0f}, {1040, 180}, {0, -150});
    // Landscape: in the top-left corner, beside the money counter.
    Landscape(bar, {0.0f, 1.0f}, {0.0f, 1.0f}, {1040, 160}, {24, -14});
    bar.GetGameObject().AddComponent<Engine::Image>().sprite = art.topBar;
    Engine::Text& heading = Label(scene, "Title", bar, title, 64, kCream);
    // The menu button starts at 14 and is 270 wide, so it ends at 284; the title's area begins at
    // 300 to stay off it.
    heading.GetRectTransform()->SetOffsetMin({300, 0});
    Engine::RectTransform& menu =
        UiBox(scene, PlayerNames::kButtonMenu, bar, {0.0f, 0.5f}, {0.0f, 0.5f}, {270, 140}, {14, 0});
    screens.menuButtons.push_back(&SpriteButton(scene, menu, art.menuButton, "Menu", 52));
    return view;
}

// Above a strip screen's item strip; shown once a dropped item is in place.
Engine::Button& ContinueButton(Engine::Scene& scene, UIViewData& screen, const UiArt& art) {
    // In portrait the item strip stands 30 up and is 300 tall, so its top is at 330 and the button
    // at 360 leaves a gap of 30. The strip's numbers are set in BuildItemStrip and have to change
    // together with these.
    Engine::RectTransform& next = UiBox(scene, PlayerNames::kButtonContinue, screen.GetTransform(), {0.5f, 0.0f},
                                        {0.5f, 0.0f}, {560, 150}, {0, 360});
    // Landscape: in the side panel right of the strip.
    Landscape(next, {1.0f, 0.0f}, {1.0f, 0.0f}, {500, 150}, {-24, 100});
    return SpriteButton(scene, next, art.menuButton, "Continue", 60);
}

// The header's money counter in the top-right corner, over every screen, and
// the layer the gained coins fly through into it.
void BuildMoneyHeader(Engine::Scene& scene, Engine::Transform& root, const UiArt& art, UIManager& ui,
                      Screens& screens) {
    ContentAssets& assets = scene.Service<ContentAssets>();
    Engine::RectTransform& safe = UiFill(scene, "HeaderSafeArea", root);
    // Switched off before any component goes in, so that the currency handler below can't wake
    // here. BuildGameScene switches it on right after the wallet is built.
    safe.GetGameObject().SetActive(false);
    screens.header = &safe.GetGameObject();
    safe.GetGameObject().AddComponent<Tamber::Notch::NotchClient>();
    Engine::RectTransform& panel =
        UiBox(scene, "MoneyHeader", safe, {1.0f, 1.0f}, {1.0f, 1.0f}, {340, 130}, {-24, -14});
    auto& panelImage = panel.GetGameObject().AddComponent<Engine::Image>();
    panelImage.sprite = art.moneyPanel;
    panelImage.raycastTarget = false;
    Engine::RectTransform& icon = UiBox(scene, "MoneyIcon", panel, {0.0f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {66, 0});
    auto& iconImage = icon.GetGameObject().AddComponent<Engine::Image>();
    iconImage.sprite = art.coin;
    iconImage.raycastTarget = false;
    Engine::Text& counter = Label(scene, "MoneyText", panel, "0", 60, kCream);
    // The icon is 100 wide with its centre at 66, so it reaches to 116; the number's area starts
    // at 120 and is aligned right, so a growing sum spreads towards the coin.
    counter.GetRectTransform()->SetOffsetMin({120, 0});
    counter.GetRectTransform()->SetOffsetMax({-24, 0});
    counter.alignment = Engine::EnTextAnchor::MIDDLE_RIGHT;

    auto& handler = panel.GetGameObject().AddComponent<CurrencyHandler>();
    // BuildUi adds this component to the canvas before it calls this function, and the lookup
    // depends on that.
    handler.defaultAnimation = ui.GetGameObject().GetComponent<Tamber::UI::UIDefaultAnimation>();
    handler.backgroundMoney = &panel.GetGameObject();
    handler.moneyIcon = &icon;
    handler.money = &counter;

    // The template can run after this function has returned, so it captures the sprite pointer by
    // value rather than the art record, which belongs to BuildUi.
    const Engine::Sprite* coinSprite = art.coin;
    const Engine::ObjectTemplate& coin = assets.templates.emplace_back(
        "Coin", [coinSprite](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
            auto& go = s.CreateObject<Engine::RectTransform>("Coin", parent);
            static_cast<Engine::RectTransform&>(go.GetTransform()).SetSizeDelta({90, 90});
            auto& image = go.AddComponent<Engine::Image>();
            image.sprite = coinSprite;
            image.raycastTarget = false;
            return go;
        });
    // Created after the header, as a sibling that fills the canvas, so coins can travel from
    // anywhere on the screen and are drawn over the panel they land on.
    Engine::RectTransform& flight = UiFill(scene, "CoinFlight", root);
    auto& animation = flight.GetGameObject().AddComponent<Tamber::Currency::CurrencyAnimation>();
    Engine::RectTransform& start = UiBox(scene, "CoinStart", flight, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {0, 0});
    animation.defaultStartTransform = &start;
    animation.finishTransform = &icon;
    animation.finishIcon = &icon;
    animation.iconPrefab = &coin;
    screens.coinFlight = &animation;
}

// Has to run after BuildUi, which makes the coin flight, and before the header is switched on,
// since the header follows the wallet from waking. Only money gets a start value and the flight
// here; crystal keeps its defaults.
void BuildWallet(Engine::Scene& scene, Tamber::Currency::CurrencyAnimation* coinFlight) {
    // The wallet loads its balances when it wakes, so its currencies are set while it sleeps.
    Engine::GameObject& walletObject = scene.CreateObject("Wallet");
    walletObject.SetActive(false);
    auto& wallet = walletObject.AddComponent<Tamber::Currency::CurrencyManager>();
    auto& money = scene.CreateObject("Money", &walletObject.GetTransform()).AddComponent<Tamber::Currency::Currency>();
    money.startValue = kStartMoney;
    money.currencyAnimation = coinFlight;
    auto& crystal =
        scene.CreateObject("Crystal", &walletObject.GetTransform()).AddComponent<Tamber::Currency::Currency>();
    wallet.money = &money;
    wallet.crystal = &crystal;
    walletObject.SetActive(true);
}

// Builds the canvas and its children from back to front: the screen background, the stage screens,
// the dimmer, the windows, and then the header and the save notice. Creation order is drawing
// order, so moving a block changes what covers what. Links that need the stage machine stay open
// and are filled in by BuildGameScene.
Screens BuildUi(Engine::Scene& scene, ContentAssets& assets) {
    const UiArt art = DrawUiArt(assets);
    Engine::GameObject& canvasObject = scene.CreateObject<Engine::RectTransform>("Canvas");
    auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
    // The whole 1080 x 1920 frame fits every screen: tall phones scale by width, and a
    // landscape screen lays out on the frame turned on its side (its own layouts, UiKit's Landscape).
    canvas.scaleMode = Engine::Canvas::EnScaleMode::EXPAND;
    canvas.followOrientation = true;
    canvasObject.AddComponent<Engine::FadeGroup>();
    canvasObject.AddComponent<Tamber::UI::UIDefaultAnimation>();
    auto& ui = canvasObject.AddComponent<UIManager>();
    Engine::Transform& root = canvasObject.GetTransform();

    // Behind the screens: nothing, the workshop shows through. Behind windows: a dimmer that closes them on a tap.
    Engine::RectTransform& screenBack = UiFill(scene, "BackgroundScreen", root);
    auto& screenImage = screenBack.GetGameObject().AddComponent<Engine::Image>();
    screenImage.sprite = art.white;
    screenImage.SetColor({0, 0, 0, 0});
    screenImage.raycastTarget = false;
    screenBack.GetGameObject().SetActive(false);

    Screens screens;
    screens.art = art;
    screens.start = &View(scene, root, PlayerNames::kStartScreen);
    // The start menu comes back with its links still open: the stage manager and the storage stage
    // don't exist yet and are set at the end of BuildGameScene.
    screens.startMenu = &BuildStartScreen(scene, assets, art, *screens.start);
    screens.tube = &StageScreen(scene, root, art, PlayerNames::kSelectTubeScreen, "Pick a tube", screens);
    // The tube screen's own component answers its menu button.
    screens.tubeMenu = screens.menuButtons.back();
    screens.menuButtons.pop_back();
    screens.tubeContinue = &ContinueButton(scene, *screens.tube, art);
    screens.filling = &StageScreen(scene, root, art, PlayerNames::kFillingScreen, "Fill it", screens);
    screens.fillingMenu = screens.menuButtons.back();
    screens.menuButtons.pop_back();
    screens.mixing = &StageScreen(scene, root, art, PlayerNames::kMixingScreen, "Stir it", screens);
    screens.mixingMenu = screens.menuButtons.back();
    screens.menuButtons.pop_back();
    screens.cap = &StageScreen(scene, root, art, PlayerNames::kSelectCapScreen, "Pick a cap", screens);
    screens.capMenu = screens.menuButtons.back();
    screens.menuButtons.pop_back();
    screens.capContinue = &ContinueButton(scene, *screens.cap, art);
    screens.launch = &View(scene, root, PlayerNames::kLaunchScreen);
    screens.storage = &StageScreen(scene, root, art, PlayerNames::kStorageScreen, "Storage", screens);
    screens.storageMenu = screens.menuButtons.back();
    screens.menuButtons.pop_back();
    screens.finish = &View(scene, root, "FinishLaunchScreen");
    screens.area = &StageScreen(scene, root, art, "AreaScreen", "Launch site", screens);
    screens.areaMenu = screens.menuButtons.back();
    screens.menuButtons.pop_back();

    // Created between the stage screens and the windows, so it darkens the former and leaves the
    // latter bright.
    Engine::RectTransform& windowBack = UiFill(scene, "BackgroundWindows", root);
    auto& dim = windowBack.GetGameObject().AddComponent<Engine::Image>();
    dim.sprite = art.white;
    dim.SetColor({0.02f, 0.02f, 0.08f, 0.6f});
    windowBack.GetGameObject().SetActive(false);

    screens.settings = &View(scene, root, "SettingsWindow");
    BuildSettingsWindow(scene, assets, art, *screens.settings);

    screens.notPlace = &View(scene, root, "NotPlaceWindow");
    screens.orders = &View(scene, root, "OrdersWindow");
    screens.share = &View(scene, root, "ShareWindow");
    screens.book = &View(scene, root, "BookWindow");
    BuildCutOutBand(scene, root, art);
    BuildMoneyHeader(scene, root, art, ui, screens);
    BuildSaveNotice(scene, root, art);

    screens.canvas = &root;
    ui.mainScreen = screens.start;
    ui.backgroundScreen = &screenBack.GetGameObject();
    ui.backgroundWindows = &windowBack.GetGameObject();
    return screens;
}

// Makes a stage as a child of the given parent and ties it to its camera and its screen, so T must
// have both fields. It returns the concrete type, so that the caller can go on to fill in fields
// particular to that stage.
template <class T>
T& MakeStage(Engine::Scene& scene, Engine::Transform& parent, const std::string& name, Engine::VirtualCamera& camera,
             UIViewData* screen) {
    T& stage = scene.CreateObject(name, &parent).AddComponent<T>();
    stage.cameraSettings = &camera;
    stage.screen = screen;
    return stage;
}

}  // namespace

// Later steps depend on earlier ones in several chains: explosions before catalogue and filling
// stage, UI before wallet before header, launch site before orders, book and sharing, tube strip
// before cap, filling before mixing. Keep these orders when adding a step.
void BuildGameScene(Engine::Scene& scene) {
    ContentAssets& assets = scene.Service<ContentAssets>();
    BuildManagers(scene);
    const WorkshopPlaces places = BuildWorkshop(scene, assets);
    const ExplosionLibrary explosions = BuildExplosions(scene, assets);
    BuildCatalogue(scene, assets, explosions);

    Engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.isMain = true;
    // With kPreviewLayer at 1 the mask 1u << 1 is 2; its complement clears that one bit and leaves
    // the other layers as they were.
    camera.cullingMask &= ~(1u << kPreviewLayer);  // the preview's sky is far off and drawn in its own window
    camera.fieldOfView = 55.0f;
    camera.nearClipPlane = 0.1f;
    camera.farClipPlane = 400.0f;  // the launch site and its sky are far from the workshop
    // The views are framed for the portrait reference: a taller phone keeps their width, a wide screen moves in.
    camera.referenceAspect = 1080.0f / 1920.0f;
    camera.widerFit = 0.35f;
    cameraObject.AddComponent<Engine::AudioListener>();
    auto& brain = cameraObject.AddComponent<Engine::CameraBrain>();
    brain.SetDefaultBlend({Engine::EnCameraBlendStyle::EASE_IN_OUT, 0.8f});
    // A table is assigned so the screens wait for the default blend; the launch site is a longer flight.
    Engine::CameraBlendTable table;
    // The name must be the same as the one given to the launch StageCamera below; if they differ,
    // this entry no longer applies to that camera and its longer time of 1.2 is lost.
    table.entries.push_back({"", "CameraLaunch", {Engine::EnCameraBlendStyle::EASE_IN_OUT, 1.2f}});
    brain.SetCustomBlends(table);

    // Used for the start camera and again for the main camera's first pose, so the game opens on
    // the menu's view rather than gliding into it.
    const Shot overview{{0.0f, 2.1f, -1.9f}, {0.0f, 1.1f, 1.2f}};
    Engine::VirtualCamera& startCamera = StageCamera(scene, "CameraStart", overview);
    Engine::VirtualCamera& tubeCamera =
        StageCamera(scene, "CameraSelectTube", {{0.0f, 1.8f, -0.8f}, {-0.2f, 0.85f, 0.8f}});
    Engine::VirtualCamera& fillingCamera =
        StageCamera(scene, "CameraFilling", {{0.25f, 1.6f, -0.3f}, {0.15f, 0.84f, 0.9f}});
    Engine::VirtualCamera& mixingCamera =
        StageCamera(scene, "CameraMixing", {{-0.2f, 1.65f, -0.25f}, {-0.05f, 0.84f, 0.9f}});
    Engine::VirtualCamera& capCamera =
        StageCamera(scene, "CameraSelectCap", {{0.0f, 1.55f, -0.35f}, {-0.1f, 0.95f, 0.9f}});
    Engine::VirtualCamera& launchCamera = StageCamera(scene, "CameraLaunch", {{0.0f, 1.3f, 3.3f}, {0.0f, 4.5f, 10.0f}});
    Engine::VirtualCamera& storageCamera =
        StageCamera(scene, "CameraStorage", {{-0.5f, 1.6f, 1.1f}, {2.62f, 1.1f, 1.1f}});
    // The area screen looks out over the launch site, its entries below the view.
    Engine::VirtualCamera& areaCamera = StageCamera(scene, "CameraArea", {{0.0f, 8.0f, 68.0f}, {0.0f, 1.8f, 100.0f}});
    cameraObject.GetTransform().SetPosition(overview.eye);
    cameraObject.GetTransform().SetRotation(Engine::LookRotation(overview.target - overview.eye));

    Screens screens = BuildUi(scene, assets);
    BuildWallet(scene, screens.coinFlight);
    screens.header->SetActive(true);

    Engine::GameObject& stagesObject = scene.CreateObject("Stages");
    Engine::Transform& stagesRoot = stagesObject.GetTransform();
    auto& manager = stagesObject.AddComponent<StagesManager>();
    manager.cameraBrain = &brain;
    manager.startScreenStage =
        &MakeStage<StageStartScreen>(scene, stagesRoot, "StageStartScreen", startCamera, screens.start);
    manager.selectTube = &MakeStage<StageSelectTube>(scene, stagesRoot, "StageSelectTube", tubeCamera, screens.tube);
    manager.launchStage = &MakeStage<StageLaunch>(scene, stagesRoot, "StageLaunch", launchCamera, screens.launch);
    auto& storageStage =
        MakeStage<StageStorageScreen>(scene, stagesRoot, "StageStorageScreen", storageCamera, screens.storage);
    manager.storageScreenStage = &storageStage;
    auto& areaStage = MakeStage<StageAreaScreen>(scene, stagesRoot, "StageAreaScreen", areaCamera, screens.area);
    manager.areaScreenStage = &areaStage;
    auto& capStage = MakeStage<StageSelectCap>(scene, stagesRoot, "StageSelectCap", capCamera, screens.cap);
    auto& fillingStage = MakeStage<StageFilling>(scene, stagesRoot, "StageFilling", fillingCamera, screens.filling);
    auto& mixingStage = MakeStage<StageMixing>(scene, stagesRoot, "StageMixing", mixingCamera, screens.mixing);
    // The list holds filling, mixing and cap, in this order; picking a tube, launching, and the
    // start, storage and area screens have fields of their own on the manager.
    manager.stages = {&fillingStage, &mixingStage, &capStage};

    BuildStorage(scene, assets, screens.art,
                 {screens.storage, screens.storageMenu, screens.notPlace, places.storageSpots}, manager, storageStage);
    BuildLaunchSite(scene, assets, screens.art,
                    {screens.launch, screens.finish, manager.launchStage.Get(), &launchCamera}, manager, storageStage);
    // The orders and the book are built into the start screen's SafeArea, found by name. If no
    // such child exists, or it is not a RectTransform, the cast gives null and neither is built.
    if (auto* startSafe = dynamic_cast<Engine::RectTransform*>(screens.start->GetTransform().Find("SafeArea"))) {
        // BuildUi makes the finish view without this component. It has to be there by now, so the
        // launch site, which receives that view, must be built first.
        auto& finish = *screens.finish->GetGameObject().GetComponent<FinishLaunchScreen>();
        BuildOrders(scene, screens.art, *startSafe, *screens.orders, finish);
        BuildBook(scene, screens.art, *startSafe, *screens.book, finish);
    }
    BuildSharing(scene, screens.art, *screens.storage, storageStage, *screens.share,
                 *screens.finish->GetGameObject().GetComponent<FinishLaunchScreen>());

    // The tube strip's manager goes to the cap spot, the cap screen, the cap stage and the mixing
    // stage below, so it has to be built before them.
    ItemDragManager& tubeStrip =
        BuildItemStrip(scene, screens.tube->GetTransform(), assets, manager, *places.craftingSpot);
    auto& tubeScreen = screens.tube->GetGameObject().AddComponent<SelectTubeScreen>();
    tubeScreen.stagesManager = &manager;
    tubeScreen.dragManager = &tubeStrip;
    tubeScreen.buttonContinue = screens.tubeContinue;
    tubeScreen.buttonMenu = screens.tubeMenu;
    // From the strip's first cell up onto the table, until the first tube has been put there.
    tubeScreen.tutorialHand = &BuildTutorialHand(scene, screens.tube->GetTransform(), screens.art, "TutorialSelectTube",
                                                 {130, 180}, {540, 1000});
    // The strip starts at the left edge on any width; the table stays in the middle, lower in landscape.
    Engine::RectTransform& handTo = *tubeScreen.tutorialHand->lastPoint;
    // The end point is tied to the bottom centre instead of the left corner. On the 1080 wide
    // frame 540 is the middle, so x = 540 from the left becomes x = 0 from the centre and the
    // point stays put there; on a wider one it follows the table.
    handTo.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    handTo.SetAnchoredPosition({0, 1000});
    // Both start points are the centre of the first cell. Portrait: strip at 0, padding 30, half a
    // cell 100, so x = 130; and 30 + 30 + 120 = 180 for y. Landscape: the strip starts at (24,
    // 24), so x = 24 + 30 + 100 = 154 and y = 24 + 30 + 120 = 174.
    Landscape(*tubeScreen.tutorialHand->firstPoint, {0.0f, 0.0f}, {0.5f, 0.5f}, {1, 1}, {154, 174});
    Landscape(handTo, {0.5f, 0.0f}, {0.5f, 0.5f}, {1, 1}, {0, 640});
    // A return to the menu clears the table.
    manager.selectTube->componentsForReset.push_back(&tubeStrip);
    AddDropGlow(scene, assets, tubeStrip, screens.tube->GetTransform(), *places.craftingSpot);

    // The cap lands on top of whichever tube is being crafted.
    Engine::GameObject& capSpot = scene.CreateObject("CapSpot");
    // A starting place only. The cap strip keeps this transform as its drop point, and the
    // component added below gets the same transform together with the tube strip, so the spot can
    // follow the tube.
    capSpot.GetTransform().SetPosition(places.craftingSpot->Position());
    ItemDragManager& capStrip =
        BuildItemStrip(scene, screens.cap->GetTransform(), assets, manager, capSpot.GetTransform());
    auto& follow = screens.cap->GetGameObject().AddComponent<CapSpot>();
    follow.tubeDragManager = &tubeStrip;
    follow.spot = &capSpot.GetTransform();
    auto& capScreen = screens.cap->GetGameObject().AddComponent<SelectCapScreen>();
    capScreen.stagesManager = &manager;
    capScreen.dragManager = &capStrip;
    capScreen.tubeDragManager = &tubeStrip;
    capScreen.buttonContinue = screens.capContinue;
    // Leaving mid-craft throws the firework away, so every crafting screen asks first.
    capScreen.buttonMenu = &BuildLeaveConfirm(scene, *screens.canvas, screens.art, *screens.capMenu, "LeaveCapWindow");
    capStage.tubeDragManager = &tubeStrip;
    capStage.componentsForReset.push_back(&capStrip);
    AddDropGlow(scene, assets, capStrip, screens.cap->GetTransform(), capSpot.GetTransform());
    // The first cap and the first cup are shown once too, from the strip's first cell onto the table.
    TutorialHand& capHand = BuildTutorialHand(scene, screens.cap->GetTransform(), screens.art, "TutorialSelectCap",
                                              {130, 180}, {540, 1000});
    // The handler holds a Ref and tests it, so a drop that completes after the hand is gone does
    // nothing. The bool is ignored: the hint ends whatever its value.
    capStrip.onCompleteDragItem.Add([hand = Engine::Ref<TutorialHand>(capHand)](bool) {
        if (hand) hand->Complete();
    });

    // The stage gets the button returned here in place of the title bar's own, so leaving follows
    // the confirm window instead of the first tap.
    Engine::Button& fillingLeave =
        BuildLeaveConfirm(scene, *screens.canvas, screens.art, *screens.fillingMenu, "LeaveFillingWindow");
    // The braces fill FillingStageParts by position: manager, stage, screen, menu button, table,
    // default burst. A field added or moved in that struct has to be matched here.
    const FillingStageBuilt filling = BuildFillingStage(
        scene, assets, {&manager, &fillingStage, screens.filling, &fillingLeave, places.table, explosions.defaultForm});
    AddDropGlow(scene, assets, *filling.strip, screens.filling->GetTransform(), *filling.containerSpot);
    AddFillingCounter(scene, manager, screens.filling->GetTransform());
    TutorialHand& cupHand = BuildTutorialHand(scene, screens.filling->GetTransform(), screens.art, "TutorialFilling",
                                              {130, 180}, {540, 1000});
    filling.strip->onCompleteDragItem.Add([hand = Engine::Ref<TutorialHand>(cupHand)](bool) {
        if (hand) hand->Complete();
    });
    // Takes all three strips, so it has to follow the filling stage, which makes the last of them.
    AddPurchaseCues(scene, *screens.canvas, screens.art, {&tubeStrip, &capStrip, filling.strip});
    Engine::Button& mixingLeave =
        BuildLeaveConfirm(scene, *screens.canvas, screens.art, *screens.mixingMenu, "LeaveMixingWindow");
    // Takes containerSpot from the filling stage, so the container's place on the table is the
    // same in both steps.
    BuildMixingStage(
        scene, assets,
        {&manager, &mixingStage, &fillingStage, &tubeStrip, screens.mixing, &mixingLeave, filling.containerSpot});

    // The start menu was built with the UI, before the stages existed; its links are closed here.
    screens.startMenu->stagesManager = &manager;
    screens.startMenu->storage = &storageStage;
    screens.startMenu->settingsWindow = screens.settings;
    screens.startMenu->notPlaceWindow = screens.notPlace;
    BuildAreas(scene, assets, screens.art, *screens.area, manager, areaStage, screens.areaMenu);

    Engine::Ref<StagesManager> stages(manager);
    for (Engine::Button* menu : screens.menuButtons)
        menu->onClick.Add([stages] {
            AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
            if (stages) stages->StartScreenStage();
        });
}

}  // namespace Fireworks::Content
