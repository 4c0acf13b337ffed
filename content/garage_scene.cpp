// The garage: the wallet, the car on show with its price and lock, buying, watching ads,
// customising, and selecting the car for the drive.
#include "content/garage_scenes.h"
#include "content/layout_table.h"
#include "content/menu_links.h"
#include "content/scenery.h"
#include "content/scenes.h"
#include "flow/main_menu.h"
#include "platform/media/audio_listener.h"
#include "platform/packages/car_package.h"
#include "platform/packages/package_camera.h"
#include "platform/packages/showroom_orbit.h"
#include "platform/packages/vehicle_list.h"
#include "platform/physics/collider.h"
#include "platform/render/ambient_occlusion.h"
#include "platform/render/light.h"
#include "platform/render/reflection_probe.h"
#include "state/buy_panel_follower.h"
#include "state/car_selection_screen.h"
#include "state/t_money.h"

namespace carpark {

namespace {

// Car 0 is the free starter; an ad pays 2000, so car 1 costs exactly one ad.
int CarPrice(int index) { return index == 0 ? 0 : 2000 + (index - 1) * 1500; }

template <class B, class F>
void OnClick(Button& button, B& behaviour, F action) {
    Ref<B> target(behaviour);
    button.onClick.AddListener([target, action] {
        if (target) action(*target);
    });
}

void SetActiveOnClick(Button& button, SceneObject& target, bool active) {
    Ref<SceneObject> ref(target);
    button.onClick.AddListener([ref, active] {
        if (ref) ref->SetActive(active);
    });
}

// The showroom around the car: floor, walls, the turntable it stands on, lamps and a probe for
// the paint's reflections.
void BuildShowroom(SceneBuilder& scene, SceneObject& floor) {
    using S = PrimitiveShape;
    AddShape(floor, S::Box, {40, 1, 40}, MakeMaterial("Showroom Floor", {0.30f, 0.31f, 0.33f, 1}));
    auto wall = MakeMaterial("Showroom Wall", {0.55f, 0.56f, 0.6f, 1});
    Scenery(scene, "WallBack", nullptr, S::Box, {0, 0, 10}, {24, 6, 0.3f}, wall);
    Scenery(scene, "WallLeft", nullptr, S::Box, {-12, 0, 0}, {0.3f, 6, 20}, wall);
    Scenery(scene, "WallRight", nullptr, S::Box, {12, 0, 0}, {0.3f, 6, 20}, wall);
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
    scene.Object("ReflectionProbe").At({0, 2, 0}).Add<ReflectionProbe>().size = {24, 6, 20};
}

// Stepping, buying and driving along the bottom; the wallet top right; dialogs centred.
void LayOutGarage(SceneObject& canvas) {
    using namespace anchor;
    ApplyLayout(canvas, {
        Place("Title", Top, {0, -20}, {400, 60}),
        Place("Lock", Center, {0, 160}, {240, 56}).WithImage(ui_color::Badge),
        Fill("GarageMenu"),
        Place("GarageMenu/MainMenu", TopLeft, {20, -20}, {160, 56}),
        Place("GarageMenu/PriceText", Bottom, {0, 176}, {400, 48}),
        Place("GarageMenu/Buy", Bottom, {0, 104}, {240, 64}),
        Place("GarageMenu/BuyPanel", Bottom, {0, 228}, {440, 40}),
        Place("GarageMenu/WatchAd", BottomRight, {-20, 104}, {340, 64}),
        Place("GarageMenu/Customize", BottomLeft, {20, 104}, {240, 64}),
        Fill("SelectButtons"),
        Place("SelectButtons/Previous", Bottom, {-200, 20}, {96, 64}),
        Place("SelectButtons/Select", Bottom, {0, 20}, {240, 64}),
        Place("SelectButtons/Next", Bottom, {200, 20}, {96, 64}),
        Place("CustomizeMenu", Right, {-20, 0}, {360, 480}).WithImage(ui_color::Panel),
        Place("CustomizeMenu/Text", Top, {0, -20}, {320, 48}),
        Place("CustomizeMenu/CustomizeBack", Bottom, {0, 20}, {240, 64}),
        Fill("OfferPanel").WithImage(ui_color::Shade),
        Place("OfferPanel/Text", Center, {0, 60}, {600, 60}),
        Place("OfferPanel/ShopOffer", Center, {-140, -40}, {240, 64}),
        Place("OfferPanel/CloseOffer", Center, {140, -40}, {240, 64}),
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

    // The showroom: a floor, the spot the car stands on, and the orbiting camera.
    auto& floor = scene.Object("Floor").At({0, -0.5f, 0});
    floor.Add<BoxCollider>().size = {40, 1, 40};
    auto& spawn = scene.Object("SpawnPoint").At({0, 0.05f, 0});
    auto& camera = scene.Object("Main Camera").At({0, 2, -7});
    camera.Add<AudioListener>();
    auto& packageCamera = camera.Add<PackageCamera>();
    camera.Add<ShowroomOrbit>().enabled = false;

    auto& canvas = scene.Object("Canvas");
    Label(scene, "Title", canvas, "Garage");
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
    auto& watchAd = MakeButton(scene, "WatchAd", garageMenu, "Watch an ad: +2,000 $");
    auto& customize = MakeButton(scene, "Customize", garageMenu, "Customize");

    auto& selectButtons = scene.Object("SelectButtons", canvas);
    auto& previous = MakeButton(scene, "Previous", selectButtons, "<");
    auto& next = MakeButton(scene, "Next", selectButtons, ">");
    auto& select = MakeButton(scene, "Select", selectButtons, "Drive");

    auto& customizeMenu = scene.Object("CustomizeMenu", canvas).Inactive();
    Label(scene, "Text", customizeMenu, "Customize");
    auto& back = MakeButton(scene, "CustomizeBack", customizeMenu, "Back");

    // Shown when a purchase is refused for want of money.
    auto& offer = scene.Object("OfferPanel", canvas).Inactive();
    Label(scene, "Text", offer, "Not enough money");
    auto& shopOffer = MakeButton(scene, "ShopOffer", offer, "Shop");
    auto& closeOffer = MakeButton(scene, "CloseOffer", offer, "Close");

    auto& loading = scene.Object("LoadingPanel", canvas).Inactive();
    Label(scene, "Text", loading, "Loading...");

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

    OnClick(next, screen, [](CarSelectionScreen& s) { s.NextVehicle(); });
    OnClick(previous, screen, [](CarSelectionScreen& s) { s.PreviousVehicle(); });
    OnClick(buy, screen, [](CarSelectionScreen& s) { s.BuyCar(); });
    OnClick(select, screen, [](CarSelectionScreen& s) { s.SelectVehicle(); });
    OnClick(customize, screen, [](CarSelectionScreen& s) { s.OpenCustomizeMenu(); });
    OnClick(shopOffer, screen, [](CarSelectionScreen& s) { s.BuyFromShop(); });
    OnClick(watchAd, wallet, [](T_Money& w) { w.ShowRewardedAd(); });
    SetActiveOnClick(back, customizeMenu, false);
    SetActiveOnClick(back, garageMenu, true);
    SetActiveOnClick(back, selectButtons, true);
    SetActiveOnClick(closeOffer, offer, false);

    BuildShowroom(scene, floor);
    MakeMainCamera(camera, sky::Garage);
    camera.Add<AmbientOcclusion>();
    LayOutGarage(canvas);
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

    AddMainCamera(scene, sky::Menu);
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
