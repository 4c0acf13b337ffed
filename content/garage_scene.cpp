// The garage: the wallet, the car on show with its price and lock, buying, watching ads,
// customising, and selecting the car for the drive.
#include "content/ad_panel.h"
#include "content/color_picker_widget.h"
#include "content/garage_scenes.h"
#include "content/layout_table.h"
#include "content/menu_links.h"
#include "content/modal_panels.h"
#include "content/scenery.h"
#include "content/scenes.h"
#include "content/shown_unless.h"
#include "content/timed_notice.h"
#include "flow/main_menu.h"
#include "garage/color_loader.h"
#include "garage/color_selector_bridge.h"
#include "garage/garage_photo_mode.h"
#include "garage/metallic_control.h"
#include "garage/reflection_intensity_control.h"
#include "garage/rotate_camera.h"
#include "platform/media/audio_listener.h"
#include "platform/render/camera.h"
#include "platform/packages/car_package.h"
#include "platform/packages/color_picker.h"
#include "platform/packages/drag_area.h"
#include "platform/packages/garage_drag_camera.h"
#include "platform/packages/package_camera.h"
#include "platform/packages/vehicle_list.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/input_field.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/render/ambient_occlusion.h"
#include "platform/render/light.h"
#include "platform/render/reflection_probe.h"
#include "state/buy_panel_follower.h"
#include "state/car_selection_screen.h"
#include "state/code_redeemer.h"
#include "state/t_money.h"

namespace carpark {

namespace {

// The showroom's walls and floor, which the photo-mode camera stays inside.
constexpr int kWallLayer = 9;

// Car 0 is the free starter; car 1 costs exactly one ad.
int CarPrice(int index) { return index == 0 ? 0 : T_Money::kRewardAmount + (index - 1) * 1500; }

// The showroom around the car: floor, walls, the turntable it stands on, lamps and a probe for
// the paint's reflections.
ReflectionProbe& BuildShowroom(SceneBuilder& scene, SceneObject& floor) {
    using S = PrimitiveShape;
    AddShape(floor, S::Box, {40, 1, 40}, MakeMaterial("Showroom Floor", {0.30f, 0.31f, 0.33f, 1}));
    auto wall = MakeMaterial("Showroom Wall", {0.55f, 0.56f, 0.6f, 1});
    auto solidWall = [&](const char* name, Vector3 at, Vector3 size) {
        AddStandingCollider(Scenery(scene, name, nullptr, S::Box, at, size, wall).OnLayer(kWallLayer), size);
    };
    solidWall("WallBack", {0, 0, 10}, {24, 6, 0.3f});
    solidWall("WallLeft", {-12, 0, 0}, {0.3f, 6, 20});
    solidWall("WallRight", {12, 0, 0}, {0.3f, 6, 20});
    auto& turntable = Scenery(scene, "Turntable", nullptr, S::Cylinder, {0, 0, 0}, {6.5f, 0.05f, 6.5f},
                              MakeMaterial("Turntable", {0.15f, 0.15f, 0.17f, 1}));
    turntable.Get<MeshRenderer>()->material->SetFloat("_Glossiness", 0.8f);

    auto lamp = [&](const char* name, Vector3 at, Vector3 euler) {
        auto& light = scene.Object(name).At(at, euler).Add<Light>();
        light.type = LightType::Spot;
        light.intensity = 2.5f;
        light.range = 18;
        light.spotAngle = 60;
    };
    lamp("SpotLeft", {-5, 5, -4}, {45, 50, 0});
    lamp("SpotRight", {5, 5, -4}, {45, -50, 0});
    lamp("SpotBack", {0, 5, 7}, {45, 180, 0});
    auto& fill = scene.Object("CeilingLight").At({0, 5.5f, 0}).Add<Light>();
    fill.intensity = 0.8f;
    fill.range = 20;
    AddSun(scene, 0.4f);  // daylight through the showroom's windows, under the lamps
    auto& probe = scene.Object("ReflectionProbe").At({0, 2, 0}).Add<ReflectionProbe>();
    probe.size = {24, 6, 20};
    return probe;
}

// The paint tools of the customise menu: they start when the menu first opens, on the car then
// on show; the finish sliders are found by name.
struct PaintTools {
    ColorSelectorBridge& bridge;
    MetallicControl& finish;
};
PaintTools AddPaintTools(SceneBuilder& scene, SceneObject& menu, ReflectionProbe& probe) {
    auto& bridge = menu.Add<ColorSelectorBridge>();
    bridge.colorPicker = AddColorPicker(scene, "ColorPicker", menu);
    auto& finish = menu.Add<MetallicControl>();
    Label(scene, "MetallicText", menu, "Metallic").fontSize = 16;
    scene.Object("MetallicSlider", menu).Add<Slider>();
    Label(scene, "SmoothnessText", menu, "Smoothness").fontSize = 16;
    scene.Object("SmoothnessSlider", menu).Add<Slider>();

    // The probe shows the saved strength from the start, so its control does not wait for the menu.
    auto& reflection = scene.Object("ReflectionControl").Add<ReflectionIntensityControl>();
    reflection.reflectionProbe = probe;
    reflection.intensitySlider = scene.Object("ReflectionSlider", menu).Add<Slider>();
    reflection.intensityValueText = Label(scene, "ReflectionText", menu, "");
    reflection.intensityValueText->fontSize = 16;
    reflection.resetButton = MakeButton(scene, "ReflectionReset", menu, "Reset");
    return {bridge, finish};
}

// A garage button opens the codes panel; the redeemer itself always runs, for its hotkey.
void AddCodes(SceneBuilder& scene, SceneObject& canvas, SceneObject& garageMenu, T_Money& wallet) {
    auto& panel = scene.Object("CodesPanel", canvas).Inactive();
    Label(scene, "Text", panel, "Redeem a code");
    auto& redeemer = scene.Object("CodeRedeemer").Add<CodeRedeemer>();
    redeemer.moneyScript = wallet;
    redeemer.codeInputField = scene.Object("CodeInput", panel).Add<InputField>();
    redeemer.messageText = Label(scene, "CodeMessage", panel, "");
    redeemer.redeemCodes = {{"WELCOME", 5000}, {"DRIFT", 2000}, {"PARKING", 1000}};
    OnClick(MakeButton(scene, "Redeem", panel, "Redeem"), redeemer, &CodeRedeemer::RedeemCode);
    SetActiveOnClick(MakeButton(scene, "Codes", garageMenu, "Codes"), panel, true);
    SetActiveOnClick(MakeButton(scene, "CodesClose", panel, "Close"), panel, false);
}

// What the garage tells the player: "Owned" on a car of theirs, a reminder to buy a locked car
// before driving it, and a panel that counts down while a rewarded ad plays.
void AddGarageNotices(SceneBuilder& scene, SceneObject& canvas, SceneObject& lock, Button& drive,
                      CarSelectionScreen& screen) {
    auto& owned = scene.Object("Owned", canvas).Inactive();
    Label(scene, "Text", owned, "Owned").color = ui_color::LightText;
    auto& badge = scene.Object("OwnedBadge").Add<ShownUnless>();
    badge.other = lock;
    badge.target = owned;

    auto& reminder = scene.Object("BuyFirstNotice", canvas).Inactive();
    Label(scene, "Text", reminder, "Buy this car first").color = ui_color::LightText;
    auto& notice = scene.Object("BuyFirstTimer").Add<TimedNotice>();
    notice.notice = reminder;
    notice.seconds = 2;
    Ref<CarSelectionScreen> screenRef(screen);
    Ref<TimedNotice> noticeRef(notice);
    drive.onClick.AddListener([screenRef, noticeRef] {
        if (screenRef && noticeRef && !screenRef->SelectedUnlocked()) noticeRef->Show();
    });

    // Over photo mode's canvas too: nothing takes a finger while the ad plays.
    auto& adCanvas = scene.Object("AdCanvas");
    adCanvas.Add<Canvas>().sortingOrder = 2;
    auto& adPanel = scene.Object("AdPanel", adCanvas).Inactive();
    auto& card = scene.Object("Card", adPanel);
    Label(scene, "Title", card, "Rewarded ad").fontSize = 28;
    auto& countdown = scene.Object("AdPanelWatch").Add<AdPanel>();
    countdown.panel = adPanel;
    countdown.countdownText = Label(scene, "Countdown", card, "");
    using namespace anchor;
    ApplyLayout(adCanvas, {
                              Fill("AdPanel").WithImage(ui_color::Shade),
                              Place("AdPanel/Card", Center, {0, 0}, {520, 200}).WithImage(ui_color::Panel),
                              Place("AdPanel/Card/Title", Top, {0, -30}, {480, 60}),
                              Place("AdPanel/Card/Countdown", Bottom, {0, 40}, {480, 48}),
                          });
}

// Photo mode has a canvas of its own over the garage's, which it hides whole: the touch pad that
// drives the orbit camera, and the button that switches.
void AddPhotoMode(SceneBuilder& scene, Camera& camera, SceneObject& garageCanvas, SceneObject& photoCanvas,
                  SceneObject& pad) {
    photoCanvas.Add<Canvas>().sortingOrder = 1;
    auto& mode = scene.Object("PhotoModeSwitch").Add<GaragePhotoMode>();
    mode.mainCamera = camera;
    mode.uiElements = {garageCanvas};
    mode.touchPad = pad;
    mode.photoModeButton = MakeButton(scene, "PhotoMode", photoCanvas, "Photo");
    using namespace anchor;
    ApplyLayout(photoCanvas, {
                                 Fill("TouchPad").WithImage(Color::Clear()),
                                 Place("PhotoMode", TopRight, {-20, -88}, {200, 56}),
                             });
}

// Stepping, buying and driving along the bottom; the wallet top right; dialogs centred.
void LayOutGarage(SceneObject& canvas) {
    using namespace anchor;
    ApplyLayout(canvas,
                {
                    Fill("GarageDragArea").WithImage(Color::Clear()),  // catches the fingers no widget takes
                    Place("Title", Top, {0, -20}, {400, 60}),
                    Place("Lock", Center, {0, 160}, {240, 56}).WithImage(ui_color::Badge),
                    Place("Owned", Center, {0, 160}, {240, 56}).WithImage(ui_color::Owned),
                    Place("BuyFirstNotice", Center, {0, 90}, {420, 60}).WithImage(ui_color::Badge),
                    Fill("GarageMenu"),
                    Place("GarageMenu/MainMenu", TopLeft, {20, -20}, {160, 56}),
                    Place("GarageMenu/Codes", TopLeft, {20, -136}, {160, 56}),
                    Place("GarageMenu/PriceText", Bottom, {0, 176}, {400, 48}),
                    Place("GarageMenu/Buy", Bottom, {0, 104}, {240, 64}),
                    Place("GarageMenu/BuyPanel", Bottom, {0, 228}, {440, 40}),
                    Place("GarageMenu/WatchAd", BottomRight, {-20, 104}, {340, 64}),
                    Place("GarageMenu/Customize", BottomLeft, {20, 104}, {240, 64}),
                    Fill("SelectButtons"),
                    Place("SelectButtons/Previous", Bottom, {-200, 20}, {96, 64}),
                    Place("SelectButtons/Select", Bottom, {0, 20}, {240, 64}).WithImage(ui_color::Primary),
                    Place("SelectButtons/Next", Bottom, {200, 20}, {96, 64}),
                    // The paint shop down the left, clear of the wallet and the photo button and beside the car;
                    // opaque, so the option-set caption it covers does not show through.
                    Place("CustomizeMenu", TopLeft, {16, -16}, {400, 604})
                        .WithImage({ui_color::Panel.r, ui_color::Panel.g, ui_color::Panel.b, 1}),
                    Place("CustomizeMenu/Text", Top, {0, -14}, {360, 36}),
                    Place("CustomizeMenu/ColorPicker", Top, {0, -58}, {368, 356}),
                    Place("CustomizeMenu/MetallicText", TopLeft, {16, -426}, {148, 32}),
                    Place("CustomizeMenu/MetallicSlider", TopLeft, {168, -430}, {204, 24}),
                    Place("CustomizeMenu/SmoothnessText", TopLeft, {16, -464}, {148, 32}),
                    Place("CustomizeMenu/SmoothnessSlider", TopLeft, {168, -468}, {204, 24}),
                    Place("CustomizeMenu/ReflectionText", TopLeft, {16, -502}, {148, 32}),
                    Place("CustomizeMenu/ReflectionSlider", TopLeft, {168, -506}, {116, 24}),
                    Place("CustomizeMenu/ReflectionReset", TopRight, {-16, -500}, {80, 36}),
                    Place("CustomizeMenu/CustomizeBack", Bottom, {0, 12}, {200, 48}),
                    Place("OfferPanel", Center, {0, 0}, {640, 260}).WithImage(ui_color::Card),
                    Place("OfferPanel/Text", Center, {0, 60}, {600, 60}),
                    Place("OfferPanel/ShopOffer", Center, {-140, -40}, {240, 64}),
                    Place("OfferPanel/CloseOffer", Center, {140, -40}, {240, 64}),
                    Place("CodesPanel", Center, {0, 0}, {560, 340}).WithImage(ui_color::Panel).OnTop(),
                    Place("CodesPanel/Text", Top, {0, -20}, {500, 48}),
                    Place("CodesPanel/CodeInput", Top, {0, -80}, {480, 60}),
                    Place("CodesPanel/Redeem", Top, {0, -156}, {240, 60}),
                    Place("CodesPanel/CodeMessage", Top, {0, -228}, {500, 40}),
                    Place("CodesPanel/CodesClose", Bottom, {0, 16}, {200, 52}),
                    LoadingScreen("LoadingPanel"),
                });
}

}  // namespace

// Every wallet of the game: one key, one look.
T_Money& AddWallet(SceneBuilder& scene, SceneObject& canvas) {
    auto& label = Label(scene, "MoneyText", canvas, "");
    LayOut(label.object(), anchor::TopRight, {-20, -20}, {260, 56});
    label.fontSize = 28;
    auto& o = scene.Object("Wallet");
    o.Add<AudioSource>().playOnAwake = false;
    auto& wallet = o.Add<T_Money>();
    wallet.totalMoneyKey = kDefaultMoneyKey;
    wallet.totalMoneyText = label;
    wallet.buyClip = MakeAudioClip("buy", 0.6f);
    wallet.errorClip = MakeAudioClip("error", 0.4f);
    return wallet;
}

void BuildGarage(SceneBuilder& scene) {
    Engine& engine = scene.engine();

    // The drag areas come before the cameras, so a finger's flag is set before they read it.
    auto& canvas = scene.Object("Canvas");
    auto& photoCanvas = scene.Object("PhotoCanvas");
    // Behind every widget: a finger anywhere else turns the camera.
    auto& garageArea = scene.Object("GarageDragArea", canvas).Add<DragArea>();
    auto& touchPad = scene.Object("TouchPad", photoCanvas);
    auto& touchPadArea = touchPad.Add<DragArea>();

    // The showroom: a floor, the spot the car stands on, and the orbiting camera.
    auto& floor = scene.Object("Floor").At({0, -0.5f, 0});
    floor.layer = kWallLayer;  // the photo-mode camera stops at the floor as at the walls
    floor.Add<BoxCollider>().SetSize({40, 1, 40});
    auto& spawn = scene.Object("SpawnPoint").At({0, 0.05f, 0});
    auto& camera = scene.Object("Main Camera").At({0, 2, -7});
    camera.Add<AudioListener>();
    auto& packageCamera = camera.Add<PackageCamera>();
    auto& dragCamera = camera.Add<GarageDragCamera>();
    // Photo mode's orbit starts when photo mode first switches to it, on the car then on show.
    auto& orbit = camera.Add<RotateCamera>();
    orbit.SetEnabled(false);
    orbit.obstacleMask = LayerBit(kWallLayer);

    garageArea.dragCamera = dragCamera;
    touchPadArea.dragCamera = dragCamera;

    Label(scene, "Title", canvas, "Garage").fontSize = 32;
    AddOptionSets(scene, canvas);
    T_Money& wallet = AddWallet(scene, canvas);

    auto& lock = scene.Object("Lock", canvas);
    Label(scene, "Text", lock, "Locked");

    auto& garageMenu = scene.Object("GarageMenu", canvas);
    OpensSceneByName(MakeButton(scene, "MainMenu", garageMenu, "Menu"));
    auto& price = Label(scene, "PriceText", garageMenu, "");
    auto& buy = MakeButton(scene, "Buy", garageMenu, "Buy");
    auto& buyPanel = scene.Object("BuyPanel", garageMenu);
    Label(scene, "Text", buyPanel, "Buy this car to drive it");
    auto& watchAd = MakeButton(scene, "WatchAd", garageMenu,
                               "Watch an ad: +" + T_Money::FormatBalance(T_Money::kRewardAmount));
    auto& customize = MakeButton(scene, "Customize", garageMenu, "Customize");

    auto& selectButtons = scene.Object("SelectButtons", canvas);
    auto& previous = MakeButton(scene, "Previous", selectButtons, "<");
    auto& next = MakeButton(scene, "Next", selectButtons, ">");
    auto& select = MakeButton(scene, "Select", selectButtons, "Drive");

    auto& customizeMenu = scene.Object("CustomizeMenu", canvas).Inactive();
    Label(scene, "Text", customizeMenu, "Customize").fontSize = 24;
    auto& back = MakeButton(scene, "CustomizeBack", customizeMenu, "Back");

    // Shown when a purchase is refused for want of money.
    auto& offer = scene.Object("OfferPanel", canvas).Inactive();
    Label(scene, "Text", offer, "Not enough money");
    auto& shopOffer = MakeButton(scene, "ShopOffer", offer, "Shop");
    auto& closeOffer = MakeButton(scene, "CloseOffer", offer, "Close");

    // Once a load has begun the panel covers the garage, which takes no further choices.
    auto& loading = scene.Object("LoadingPanel", canvas).Inactive();
    loading.Add<CanvasGroup>();
    Label(scene, "Text", loading, "Loading...");
    AddSceneLoader(scene, loading);

    auto& screen = scene.Object("CarSelection").Add<CarSelectionScreen>();
    screen.spawnPosition = spawn;
    screen.showroomCamera = packageCamera;
    const VehicleList* cars = engine.System<CarPackage>().vehicleList();
    for (int i = 0; cars && i < cars->Count(); ++i) screen.Values.push_back(CarPrice(i));
    screen.Lock = lock;
    screen.Shop = offer;
    screen.Buy = buy.object();
    screen.Loading = loading;
    screen.vehiclePriceText = price;
    screen.mainMenu = garageMenu;
    screen.customizeMenu = customizeMenu;
    screen.selectButtons = selectButtons;

    auto& follower = scene.Object("BuyPanelFollower").Add<BuyPanelFollower>();
    follower.buyButton = buy.object();
    follower.linkedPanel = buyPanel;

    OnClick(next, screen, &CarSelectionScreen::NextVehicle);
    OnClick(previous, screen, &CarSelectionScreen::PreviousVehicle);
    OnClick(buy, screen, &CarSelectionScreen::BuyCar);
    OnClick(select, screen, &CarSelectionScreen::SelectVehicle);
    OnClick(customize, screen, &CarSelectionScreen::OpenCustomizeMenu);
    OnClick(shopOffer, screen, &CarSelectionScreen::BuyFromShop);
    OnClick(watchAd, wallet, &T_Money::ShowRewardedAd);
    SetActiveOnClick(back, customizeMenu, false);
    SetActiveOnClick(back, garageMenu, true);
    SetActiveOnClick(back, selectButtons, true);
    SetActiveOnClick(closeOffer, offer, false);

    ReflectionProbe& probe = BuildShowroom(scene, floor);
    auto [bridge, finish] = AddPaintTools(scene, customizeMenu, probe);
    AddCodes(scene, canvas, garageMenu, wallet);
    AddGarageNotices(scene, canvas, lock, select, screen);
    // The paint tools and the orbit work on the car in front of the player.
    Ref<ColorSelectorBridge> bridgeRef(bridge);
    Ref<MetallicControl> finishRef(finish);
    Ref<RotateCamera> orbitRef(orbit);
    Ref<CarSelectionScreen> screenRef(screen);
    screen.onVehicleShown.AddListener([bridgeRef, finishRef, orbitRef, screenRef] {
        CarController* car = screenRef ? screenRef->CurrentVehicle() : nullptr;
        // The picker starts from the paint the car has on; a saved colour then takes over.
        ColorLoader* paint = car ? car->object().GetInChildren<ColorLoader>() : nullptr;
        if (ColorPicker* picker = bridgeRef ? bridgeRef->colorPicker.get() : nullptr; picker && paint && paint->mat)
            picker->AssignColor(paint->mat->color, true, true, true, true);
        if (bridgeRef) bridgeRef->UpdateCurrentCar();
        if (ColorPicker* picker = bridgeRef ? bridgeRef->colorPicker.get() : nullptr) picker->ShowAsSelected();
        if (finishRef) finishRef->UpdateCurrentCar();
        if (orbitRef && car) orbitRef->target = car->object();
    });
    AddPhotoMode(scene, MakeMainCamera(camera, sky::Garage), canvas, photoCanvas, touchPad);
    camera.Add<AmbientOcclusion>();
    LayOutGarage(canvas);
    // The garage's dialogs, one at a time, over a light dim that keeps the car in view for painting.
    AddModalPanels(scene, canvas,
                   {{"CustomizeMenu", "CustomizeBack"}, {"CodesPanel", "CodesClose"}, {"OfferPanel", "CloseOffer"}},
                   ui_color::LightShade);
    ApplyLayout(canvas, {LoadingScreen("LoadingPanel")});  // over the dialogs too
}

// A placeholder shop: the wallet and the way back.
void BuildShop(SceneBuilder& scene) {
    auto& canvas = scene.Object("Canvas");
    Label(scene, "Title", canvas, "Shop");
    AddWallet(scene, canvas);
    auto& loading = scene.Object("LoadingPanel", canvas).Inactive();
    Label(scene, "Text", loading, "Loading...");
    auto& menu = scene.Object("ShopMenu").Add<MainMenu>();
    menu.Loading = loading;
    OnClick(MakeButton(scene, "Garage", canvas, "Back to the garage"), menu,
            [](MainMenu& m) { m.LoadLevel("Garage"); });

    AddMainCamera(scene, sky::Menu).object().Add<AudioListener>();
    AddSun(scene);
    using namespace anchor;
    ApplyLayout(canvas, {
                            Backdrop(ui_color::MenuBackdrop),
                            Place("Title", Top, {0, -40}, {600, 80}),
                            LoadingScreen("LoadingPanel"),
                            Place("Garage", Center, {0, 0}, {360, 64}),
                        });
}

}  // namespace carpark
