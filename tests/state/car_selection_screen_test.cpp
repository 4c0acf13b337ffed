/*
 * Runs the garage screen in a small scene built in code and checks what stepping, buying,
 * selecting and customising leave in the settings store, the wallet, the panels and the scene
 * name. A test first sets the stored keys and fixture members it needs, then calls Start(), which
 * builds the scene and fills the fixture's pointers, and only then calls the screen's methods.
 * Ownership lives in the store as "Car" plus the index, with 3 meaning owned, while "CarID" holds
 * the car last stepped to. A second, smaller fixture checks the free functions that guard the
 * customise menu by the same mark.
 */
#include "state/car_selection_screen.h"

#include <gtest/gtest.h>

#include "platform/packages/car_package.h"
#include "platform/packages/showroom_orbit.h"
#include "platform/packages/vehicle_list.h"
#include "platform/store/settings_store.h"
#include "state/buy_panel_follower.h"
#include "state/customize_gate.h"
#include "state/t_money.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

// Builds templates named Car0, Car1 and so on, so a car's index is also its place in the list. A
// count of 0 gives a valid but empty list rather than a null one.
std::shared_ptr<const VehicleList> MakeList(int count) {
    auto list = std::make_shared<VehicleList>();
    for (int i = 0; i < count; ++i)
        list->vehicles.push_back(MakeTemplate("Car" + std::to_string(i), [](SceneObject& root, SceneBuilder&) {
            // The controller added below is what Shown() searches for, so a template without it
            // would not be counted as a car.
            root.SetTag("Player");
            root.Add<CarController>();
        }));
    return list;
}

// The pointers stay null until Start() runs the scene builder, and a second Start() fills them
// again with the new scene's objects. The builder captures this, so it reads values and withWallet
// when the scene is built, not when the fixture is constructed.
struct GarageFixture : ::testing::Test {
    Engine engine;
    SettingsStore& prefs = engine.prefs();
    CarPackage& cars = engine.System<CarPackage>();
    CarSelectionScreen* screen = nullptr;
    T_Money* wallet = nullptr;
    ShowroomOrbit* orbit = nullptr;
    TextLabel* price = nullptr;
    SceneObject *lock = nullptr, *buy = nullptr, *shop = nullptr, *loading = nullptr, *follower = nullptr;
    SceneObject *mainMenu = nullptr, *customizeMenu = nullptr, *selectButtons = nullptr;
    // Price by car index, one for each of the five cars. A shorter list leaves the later cars
    // without a price.
    std::vector<int> values{0, 1000, 1500, 2000, 2500};
    // When false, the builder makes no wallet and the wallet pointer stays null, so such a test
    // must not use it.
    bool withWallet = true;

    GarageFixture() {
        cars.SetVehicleList(MakeList(5));
        engine.scenes().Register("Garage", [this](SceneBuilder& s) {
            auto& camera = s.Object("Camera");
            camera.Add<PackageCamera>();
            orbit = &camera.Add<ShowroomOrbit>();
            // Starts off so that a test can see the screen turn it on.
            orbit->SetEnabled(false);
            s.Object("SpawnPoint").At({1, 0, 2});
            auto& canvas = s.Object("Canvas");
            if (withWallet) {
                auto& w = s.Object("Wallet", canvas);
                w.Add<AudioSource>();
                wallet = &w.Add<T_Money>();
            }
            lock = &s.Object("Lock", canvas);
            buy = &s.Object("Buy", canvas);
            // The panels that begin inactive can only be seen active later if something under test
            // switched them on.
            follower = &s.Object("BuyPanel", canvas).Inactive();
            shop = &s.Object("ShopOffer", canvas).Inactive();
            loading = &s.Object("Loading", canvas).Inactive();
            price = &s.Object("Price", canvas).Add<TextLabel>();
            mainMenu = &s.Object("MainMenu", canvas);
            customizeMenu = &s.Object("CustomizeMenu", canvas).Inactive();
            selectButtons = &s.Object("SelectButtons", canvas);
            screen = &s.Object("CarSelection").Add<CarSelectionScreen>();
            screen->spawnPosition = s.engine().Find("SpawnPoint");
            screen->Values = values;
            screen->Lock = lock;
            screen->Buy = buy;
            screen->Shop = shop;
            screen->Loading = loading;
            screen->vehiclePriceText = price;
            screen->mainMenu = mainMenu;
            screen->customizeMenu = customizeMenu;
            screen->selectButtons = selectButtons;
            auto& f = s.Object("Follower").Add<BuyPanelFollower>();
            f.buyButton = buy;
            f.linkedPanel = follower;
        });
        engine.scenes().Register(
            "Day_Scene", [](SceneBuilder& s) { s.Object("Road"); }, 3);
        engine.scenes().Register(
            "Shop", [](SceneBuilder&) {}, 3);
    }

    // Stored keys, the vehicle list and the members the builder reads must be set before this
    // call. It may be called again in one test to bring the screen up afresh from the same store.
    void Start() {
        engine.LoadScene("Garage");
        engine.Frame(kDt);
    }
    // Gives the index of the one active car, or -2 when none or several are active, so comparing
    // it with an index also proves that the other cars are hidden. With cars 0 and 4 both active,
    // the count is 2 and the result is -2. It relies on FindAll returning the cars in list order,
    // inactive ones included.
    int Shown() const {
        int shown = -1, active = 0;
        for (int i = 0; i < screen->VehicleCount(); ++i) {
            auto* car = engine.FindAll<CarController>(true)[static_cast<size_t>(i)];
            if (car->object().activeSelf()) {
                shown = i;
                ++active;
            }
        }
        return active == 1 ? shown : -2;
    }
};

TEST_F(GarageFixture, FirstRunOwnsCarZeroAndShowsEveryOtherCarLocked) {
    Start();
    EXPECT_EQ(prefs.GetInt("Car0"), 3);
    EXPECT_EQ(prefs.GetInt("FirstRun"), 3);
    // Showing a car at start does not save it; the key is first written by a step.
    EXPECT_FALSE(prefs.HasKey("CarID"));
    EXPECT_EQ(screen->VehicleCount(), 5);
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(cars.activePlayerVehicle(), screen->CurrentVehicle());
    // The car on show is already the package's active vehicle, yet it cannot be driven and its
    // engine is off until SelectVehicle.
    EXPECT_FALSE(screen->CurrentVehicle()->canControl());
    EXPECT_FALSE(screen->CurrentVehicle()->engineRunning());
    EXPECT_EQ(screen->CurrentVehicle()->transform().Position(), (Vector3{1, 0, 2}));
    EXPECT_TRUE(orbit->enabled());
    EXPECT_FALSE(lock->activeSelf());
    EXPECT_FALSE(buy->activeSelf());
    EXPECT_EQ(price->text, "0 $");
    // Four steps from car 0 reach cars 1 to 4 and stop short of wrapping back to the owned car 0.
    for (int i = 1; i < 5; ++i) {
        screen->NextVehicle();
        EXPECT_TRUE(lock->activeSelf());
        EXPECT_TRUE(buy->activeSelf());
    }
    // The follower is a separate component, so it gets a frame to react before its panel is
    // checked.
    engine.Frame(kDt);
    EXPECT_TRUE(follower->activeSelf());  // the companion panel follows the Buy button
}

// Only a mark of exactly 3 counts as a first run already done. With 1 stored, the start does the
// first-run work again and overwrites the 0 held for car 0.
TEST_F(GarageFixture, FirstRunMarkOtherThanThreeUnlocksCarZeroAgain) {
    prefs.SetInt("FirstRun", 1);
    prefs.SetInt("Car0", 0);
    Start();
    EXPECT_EQ(prefs.GetInt("Car0"), 3);
    EXPECT_EQ(prefs.GetInt("FirstRun"), 3);
}

TEST_F(GarageFixture, SteppingWrapsRoundTheListBothWaysAndSavesEachStep) {
    prefs.SetInt("CarID", 4);
    Start();
    EXPECT_EQ(Shown(), 4);
    EXPECT_EQ(price->text, "2500 $");  // no grouping on prices
    screen->NextVehicle();
    EXPECT_EQ(screen->selectedIndex, 0);
    EXPECT_EQ(Shown(), 0);
    // The default of -1 tells a saved 0 from a missing key.
    EXPECT_EQ(prefs.GetInt("CarID", -1), 0);
    screen->PreviousVehicle();
    EXPECT_EQ(Shown(), 4);
    EXPECT_EQ(prefs.GetInt("CarID"), 4);  // locked cars are saved too
    screen->PreviousVehicle();
    EXPECT_EQ(prefs.GetInt("CarID"), 3);
    EXPECT_EQ(price->text, "2000 $");
    EXPECT_EQ(cars.activePlayerVehicle(), screen->CurrentVehicle());
}

TEST_F(GarageFixture, SavedCarIdOutsideTheListShowsCarZeroAndKeepsTheKeyUntilAStep) {
    // With five cars, 5 is one past the last index and -1 is one before the first.
    for (int saved : {5, -1}) {
        prefs.SetInt("CarID", saved);
        // The store and log outlive the reload, so without this the second pass would count two
        // warnings.
        engine.log.Clear();
        Start();
        EXPECT_EQ(engine.log.Count(LogLevel::Warning, "CarID out of range. Resetting to 0."), 1);
        EXPECT_EQ(Shown(), 0);
        EXPECT_FALSE(lock->activeSelf());
        EXPECT_EQ(prefs.GetInt("CarID"), saved);
        // The step counts from the car on show, 0 + 1 = 1. Counting from a saved -1 would have
        // stored 0.
        screen->NextVehicle();
        EXPECT_EQ(prefs.GetInt("CarID"), 1);
    }
}

TEST_F(GarageFixture, PriceEqualToTheBalanceBuysAndOneAboveShowsTheOffer) {
    prefs.SetInt("TotalMoney", 1000);
    Start();
    screen->NextVehicle();  // car 1 costs 1000
    screen->BuyCar();
    EXPECT_EQ(prefs.GetInt("Car1"), 3);
    EXPECT_EQ(wallet->GetMoney(), 0);
    // The default of -1 shows that the zero balance was really written.
    EXPECT_EQ(prefs.GetInt("TotalMoney", -1), 0);
    EXPECT_FALSE(lock->activeSelf());
    EXPECT_FALSE(buy->activeSelf());
    EXPECT_FALSE(shop->activeSelf());

    // SetMoney adds to the balance: 0 + 1499 = 1499, one short of the next car's price.
    wallet->SetMoney(1499);
    screen->NextVehicle();  // car 2 costs 1500
    screen->BuyCar();
    EXPECT_TRUE(shop->activeSelf());
    EXPECT_FALSE(prefs.HasKey("Car2"));
    EXPECT_EQ(wallet->GetMoney(), 1499);
    EXPECT_TRUE(lock->activeSelf());
    EXPECT_TRUE(wallet->object().Get<AudioSource>()->oneShots().empty());  // no sound either way
}

TEST_F(GarageFixture, CarWithoutAPriceIsNotBoughtAndTheWarningNamesIt) {
    // Must come before Start(), because the builder copies the prices into the screen. Index 3
    // then lies past the end of the two prices, and the large balance rules out lack of money as
    // the reason for the refusal.
    values = {0, 1000};
    prefs.SetInt("TotalMoney", 100000);
    prefs.SetInt("CarID", 3);
    Start();
    EXPECT_EQ(price->text, "");  // no price to show
    screen->BuyCar();
    EXPECT_EQ(engine.log.Count(LogLevel::Warning, "No price is set for car 3; it cannot be bought."), 1);
    EXPECT_FALSE(prefs.HasKey("Car3"));
    EXPECT_EQ(wallet->GetMoney(), 100000);
    EXPECT_FALSE(shop->activeSelf());
}

TEST_F(GarageFixture, SelectAndCustomiseDoNothingOnALockedCar) {
    Start();
    screen->NextVehicle();
    screen->SelectVehicle();
    screen->OpenCustomizeMenu();
    // On an owned car this call hides the object passed to it, so the menu staying active shows
    // that the lock stopped it.
    screen->GoToCustomize(mainMenu);
    // Ten frames, twice what the owned-car test needs to reach the next scene, so a load wrongly
    // begun would show.
    engine.RunFrames(10, kDt);
    EXPECT_EQ(engine.ActiveSceneName(), "Garage");
    EXPECT_FALSE(prefs.HasKey(kSelectedVehicleKey));
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_TRUE(mainMenu->activeSelf());
    EXPECT_FALSE(customizeMenu->activeSelf());
    EXPECT_TRUE(selectButtons->activeSelf());
    EXPECT_TRUE(orbit->enabled());
}

TEST_F(GarageFixture, CustomiseOnAnOwnedCarSwitchesTheMenus) {
    Start();
    auto& target = *customizeMenu;
    screen->OpenCustomizeMenu();
    EXPECT_FALSE(mainMenu->activeSelf());
    EXPECT_TRUE(customizeMenu->activeSelf());
    EXPECT_FALSE(selectButtons->activeSelf());
    // The call hides whatever object it is given. The customise menu is active by now, so the
    // change can be seen.
    screen->GoToCustomize(&target);
    EXPECT_FALSE(target.activeSelf());
}

TEST_F(GarageFixture, SelectOnAnOwnedCarHandsItToThePackageAndLoadsTheNextScene) {
    prefs.SetInt("Car2", 3);
    prefs.SetInt("CarID", 2);
    Start();
    // Taken before the selection so that the same car can be compared afterwards. It belongs to
    // the garage scene and is not used once the next scene has loaded.
    CarController* car = screen->CurrentVehicle();
    screen->SelectVehicle();
    EXPECT_EQ(cars.activePlayerVehicle(), car);
    EXPECT_TRUE(car->engineRunning());
    EXPECT_TRUE(car->canControl());
    EXPECT_EQ(cars.SelectedVehicle(-1), 2);
    EXPECT_FALSE(orbit->enabled());
    EXPECT_TRUE(loading->activeSelf());
    engine.RunFrames(5, kDt);
    EXPECT_EQ(engine.ActiveSceneName(), "Day_Scene");
}

TEST_F(GarageFixture, OnceTheNextSceneLoadsTheScreenTakesNoFurtherChoice) {
    int drives = 0;
    // Registering the name again replaces the fixture's builder, so the counter shows how many
    // times the scene was built.
    engine.scenes().Register(
        "Day_Scene", [&](SceneBuilder&) { ++drives; }, 3);
    Start();
    wallet->totalMoney = 100000;
    screen->Values[0] = 500;  // so that a purchase would show
    screen->SelectVehicle();
    // One frame puts the screen between the choice and the scene change: the load is under way,
    // but the garage objects still exist and can be called.
    engine.Frame(kDt);
    screen->NextVehicle();
    screen->PreviousVehicle();
    screen->BuyCar();
    screen->OpenCustomizeMenu();
    screen->GoToCustomize(mainMenu);
    screen->SelectVehicle();
    screen->BuyFromShop();
    EXPECT_EQ(screen->selectedIndex, 0);
    // A step forward and one back would end on index 0 anyway; the missing key is what proves that
    // neither step ran.
    EXPECT_FALSE(prefs.HasKey("CarID"));
    EXPECT_EQ(wallet->totalMoney, 100000);
    EXPECT_TRUE(mainMenu->activeSelf());
    EXPECT_FALSE(customizeMenu->activeSelf());
    engine.RunFrames(10, kDt);
    // A second SelectVehicle that took effect could build the scene twice, and BuyFromShop could
    // lead to the shop instead.
    EXPECT_EQ(drives, 1);
    EXPECT_EQ(engine.ActiveSceneName(), "Day_Scene");
    EXPECT_EQ(cars.SelectedVehicle(-1), 0);
}

TEST_F(GarageFixture, BuyFromShopLoadsTheShopBehindTheLoadingPanel) {
    Start();
    screen->BuyFromShop();
    EXPECT_TRUE(loading->activeSelf());
    engine.RunFrames(5, kDt);
    EXPECT_EQ(engine.ActiveSceneName(), "Shop");
}

TEST_F(GarageFixture, EmptyVehicleListLogsAnErrorAndEveryOperationDoesNothing) {
    // Replaces the five cars from the constructor, before Start() brings the screen up.
    cars.SetVehicleList(MakeList(0));
    prefs.SetInt("TotalMoney", 5000);
    Start();
    EXPECT_EQ(
        engine.log.Count(LogLevel::Error, "CarSelectionScreen: the vehicle list is empty; there is no car to show."),
        1);
    screen->NextVehicle();
    screen->PreviousVehicle();
    screen->BuyCar();
    screen->SelectVehicle();
    screen->OpenCustomizeMenu();
    engine.RunFrames(10, kDt);
    EXPECT_FALSE(prefs.HasKey("CarID"));
    EXPECT_EQ(wallet->GetMoney(), 5000);
    EXPECT_EQ(engine.ActiveSceneName(), "Garage");
    EXPECT_TRUE(mainMenu->activeSelf());
}

TEST_F(GarageFixture, NoWalletInTheSceneRefusesThePurchaseWithAnError) {
    // Car 1 has a price and is locked, so the missing wallet is the only thing left to refuse the
    // purchase.
    withWallet = false;
    prefs.SetInt("CarID", 1);
    Start();
    screen->BuyCar();
    EXPECT_EQ(engine.log.Count(LogLevel::Error,
                               "CarSelectionScreen: there is no wallet in the scene; car 1 cannot be bought."),
              1);
    EXPECT_FALSE(prefs.HasKey("Car1"));
}

// Holds just the three menus and a VehicleSelect, and loads the scene in SetUp. Tests can still
// change the ownership keys afterwards, because the guard reads the store at the time of the call.
struct VehicleSelectGateTest : ::testing::Test {
    Engine engine;
    VehicleSelect* select = nullptr;
    SceneObject *mainMenu = nullptr, *customizeMenu = nullptr, *selectButtons = nullptr;
    void SetUp() override {
        engine.scenes().Register("S", [this](SceneBuilder& s) {
            mainMenu = &s.Object("MainMenu");
            customizeMenu = &s.Object("CustomizeMenu").Inactive();
            selectButtons = &s.Object("SelectButtons");
            select = &s.Object("VehicleSelect").Add<VehicleSelect>();
            select->mainMenu = mainMenu;
            select->customizeMenu = customizeMenu;
            select->selectButtons = selectButtons;
        });
        engine.LoadScene("S");
        engine.Frame(kDt);
    }
};

TEST_F(VehicleSelectGateTest, LockedCarWarnsAndOwnedCarOpensTheMenu) {
    select->ID = 4;
    // A stored value other than 3 is still locked, and the log reports it as it stands.
    engine.prefs().SetInt("Car4", 2);
    OpenCustomizeMenu(*select);
    EXPECT_EQ(engine.log.Count(LogLevel::Info, "Trying to open customize menu. Car ID: 4 | Unlock status: 2"), 1);
    EXPECT_EQ(engine.log.Count(LogLevel::Warning, "Car is locked. Customize menu won't open."), 1);
    EXPECT_TRUE(mainMenu->activeSelf());
    GoToCustomize(*select, mainMenu);
    EXPECT_TRUE(mainMenu->activeSelf());

    // No reload is needed: the next call already sees the new mark.
    engine.prefs().SetInt("Car4", 3);
    OpenCustomizeMenu(*select);
    EXPECT_EQ(engine.log.Count(LogLevel::Info, "Car is unlocked. Opening customize menu."), 1);
    EXPECT_FALSE(mainMenu->activeSelf());
    EXPECT_TRUE(customizeMenu->activeSelf());
    EXPECT_FALSE(selectButtons->activeSelf());
    GoToCustomize(*select, customizeMenu);
    EXPECT_FALSE(customizeMenu->activeSelf());
}

}  // namespace
}  // namespace carpark
