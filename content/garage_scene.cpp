// The garage: the wallet, the car on show with its price and lock, buying, watching ads,
// customising, and selecting the car for the drive.
#include "content/garage_scenes.h"
#include "content/menu_links.h"
#include "content/scenes.h"
#include "flow/main_menu.h"
#include "platform/media/audio_listener.h"
#include "platform/packages/car_package.h"
#include "platform/packages/package_camera.h"
#include "platform/packages/showroom_orbit.h"
#include "platform/packages/vehicle_list.h"
#include "platform/physics/collider.h"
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

}  // namespace

// Every wallet of the game: one key, one look.
T_Money& AddWallet(SceneBuilder& scene, SceneObject& canvas) {
    auto& label = Label(scene, "MoneyText", canvas, "");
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
    scene.Object("Floor").At({0, -0.5f, 0}).Add<BoxCollider>().size = {40, 1, 40};
    auto& spawn = scene.Object("SpawnPoint").At({0, 0.05f, 0});
    auto& camera = scene.Object("Main Camera").At({0, 2, -7});
    camera.Add<AudioListener>();
    auto& packageCamera = camera.Add<PackageCamera>();
    camera.Add<ShowroomOrbit>().SetEnabled(false);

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
}

}  // namespace carpark
