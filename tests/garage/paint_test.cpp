// Paint colour, finish and reflections on cars built the way the car templates build them.
#include <gtest/gtest.h>

#include <limits>

#include "garage/color_loader.h"
#include "garage/color_selector_bridge.h"
#include "garage/metallic_control.h"
#include "garage/reflection_intensity_control.h"
#include "platform/store/settings_store.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

// Supplies cars, a colour picker and a bridge on demand. Nothing reacts until a frame has run, so
// tests save their colours first and call Frame after building.
struct PaintTest : ::testing::Test {
    Engine engine;
    // Refers to the engine's own store, so it has to be declared after the engine.
    SettingsStore& prefs = engine.prefs();

    // A car tagged "Player" whose loader sits on a child, as on the templates' cars.
    ColorLoader& Car(const std::string& id, Color paint = Color::White(), std::string shader = "Standard") {
        auto& root = engine.CreateObject("Car" + id).Tagged("Player");
        auto& loader = engine.CreateObject("Body", &root).Add<ColorLoader>();
        // Each car gets its own material, so a test can tell which car was painted.
        loader.mat = MakeMaterial("Paint " + id, paint, std::move(shader));
        // The id is the end of the key the paint is saved under: "A" gives "CarColor_A".
        loader.CarID = id;
        return loader;
    }
    ColorPicker& Picker() { return engine.CreateObject("ColorPicker").Add<ColorPicker>(); }
    ColorSelectorBridge& Bridge(ColorPicker& picker) {
        auto& bridge = engine.CreateObject("Bridge").Add<ColorSelectorBridge>();
        // The bridge is handed its picker before the first frame, when it connects to it and looks
        // for a car.
        bridge.colorPicker = picker;
        return bridge;
    }
};

TEST_F(PaintTest, ALoaderRepaintsFromTheSavedColourOnlyWhenItReads) {
    // The last two digits of #00FF0080 are the alpha: hex 80 is 128, out of 255.
    const Color half{0, 1, 0, 128.0f / 255.0f};
    // Yellow is the paint the car is built with, so expecting yellow means the text was rejected:
    // a colour name, nine digits and an empty text leave the material alone. The short form #0F0
    // reads as full green.
    const std::pair<const char*, Color> cases[] = {
        {"#00FF0080", half},   {"#0F0", Color::Green()}, {"green", Color::Yellow()}, {"#00FF00800", Color::Yellow()},
        {"", Color::Yellow()},
    };
    for (auto [saved, expected] : cases) {
        Engine e;
        e.prefs().SetString("CarColor_7", saved);
        auto& loader = e.CreateObject("Car").Add<ColorLoader>();
        loader.mat = MakeMaterial("Paint", Color::Yellow());
        loader.CarID = "7";
        e.Frame(kDt);
        EXPECT_EQ(loader.mat->color, expected) << saved;
    }
    // A key saved as another type does not read as a colour either.
    Engine e;
    // The key exists but holds an integer, so a check for its presence alone would not be enough.
    e.prefs().SetInt("CarColor_7", 5);
    auto& loader = e.CreateObject("Car").Add<ColorLoader>();
    loader.mat = MakeMaterial("Paint", Color::Yellow());
    loader.CarID = "7";
    e.Frame(kDt);
    EXPECT_EQ(loader.mat->color, Color::Yellow());
}

TEST_F(PaintTest, TheBridgeLoadsFollowsLiveAndSavesOnApply) {
    prefs.SetString("CarColor_A", "#00FF0080");
    ColorLoader& car = Car("A");
    ColorPicker& picker = Picker();
    Bridge(picker);
    engine.Frame(kDt);
    const Color loaded{0, 1, 0, 128.0f / 255.0f};
    EXPECT_EQ(car.mat->color, loaded);
    // The saved colour must reach the picker as well as the car, or the picker would open on a
    // colour the car does not have.
    EXPECT_EQ(picker.color(), loaded);

    picker.DragColor({0.5f, 0, 0, 1});  // live: painted, not saved
    EXPECT_EQ(car.mat->color, (Color{0.5f, 0, 0, 1}));
    // Dragging leaves the stored text as it was, so a colour that is never applied is gone at the
    // next load.
    EXPECT_EQ(prefs.GetString("CarColor_A"), "#00FF0080");

    picker.Select();                                        // applies through the scene's first bridge
    // 0.5 * 255 is 127.5, stored as 128, which is hex 80; the full alpha gives the closing FF.
    EXPECT_EQ(prefs.GetString("CarColor_A"), "#800000FF");  // 127.5 rounds to the even 128
    picker.DragColor(Color::Red());
    picker.Select();
    EXPECT_EQ(prefs.GetString("CarColor_A"), "#FF0000FF");
}

TEST_F(PaintTest, WithoutACarTheBridgeDoesNothing) {
    ColorPicker& picker = Picker();
    ColorSelectorBridge& bridge = Bridge(picker);
    engine.Frame(kDt);
    picker.DragColor(Color::Red());
    bridge.ApplySelectedColor();
    EXPECT_EQ(bridge.currentCar(), nullptr);
    // The drag and the apply found no car and so no id to save under, and no key at all may have
    // been written.
    EXPECT_TRUE(prefs.All().empty());
}

TEST_F(PaintTest, TheBridgeFollowsTheCarOnShowWhenTheSceneSaysSo) {
    prefs.SetString("CarColor_1", "#0000FFFF");
    ColorLoader& first = Car("0", Color::Yellow());
    ColorLoader& second = Car("1", Color::Yellow());
    // Hides the tagged root, so the loader on its child does not start in the first frame and its
    // paint stays yellow, although blue is saved.
    second.object().parent()->SetActive(false);
    ColorPicker& picker = Picker();
    ColorSelectorBridge& bridge = Bridge(picker);
    engine.Frame(kDt);
    EXPECT_EQ(bridge.currentCar(), &first);
    // The picker keeps its white rather than taking the yellow of the material.
    EXPECT_EQ(picker.color(), Color::White());  // car 0 has no saved colour

    first.object().parent()->SetActive(false);
    second.object().parent()->SetActive(true);
    engine.Frame(kDt);  // its loader starts: blue
    EXPECT_EQ(second.mat->color, Color::Blue());
    // Changing which car is active does not move the bridge by itself; whoever switches cars has
    // to call this afterwards.
    bridge.UpdateCurrentCar();
    EXPECT_EQ(bridge.currentCar(), &second);
    EXPECT_EQ(picker.color(), Color::Blue());
    picker.DragColor(Color::Red());
    EXPECT_EQ(second.mat->color, Color::Red());
    // Dragging after the switch must not reach the car that was bound before.
    EXPECT_EQ(first.mat->color, Color::Yellow());

    // A destroyed bridge hears no more.
    engine.Destroy(bridge.object());
    engine.Frame(kDt);
    picker.DragColor(Color::Green());
    // The picker outlives the bridge, so a listener left behind would have painted the car green
    // or used a destroyed object.
    EXPECT_EQ(second.mat->color, Color::Red());
}

struct FinishTest : PaintTest {
    Slider* metallic = nullptr;
    Slider* smoothness = nullptr;

    // The control gets no slider fields. It finds the sliders by these exact names when it starts,
    // so they must exist before the first frame.
    void Sliders() {
        metallic = &engine.CreateObject("MetallicSlider").Add<Slider>();
        smoothness = &engine.CreateObject("SmoothnessSlider").Add<Slider>();
    }
};

TEST_F(FinishTest, BindsTheCarWhoseIdIsTheSavedIndexAndWritesTheSliders) {
    // The saved index is a number and the cars' ids are texts, so 2 has to match "2".
    prefs.SetInt("CarID", 2);
    Sliders();
    Car("0");
    Car("1");
    ColorLoader& third = Car("2");
    // Set before the control starts, because binding copies the material's values into the
    // sliders.
    third.mat->SetFloat("_Metallic", 0.2f);
    third.mat->SetFloat("_Glossiness", 0.6f);
    auto& control = engine.CreateObject("Finish").Add<MetallicControl>();
    engine.Frame(kDt);
    EXPECT_EQ(control.material(), third.mat.get());
    EXPECT_TRUE(engine.log.Contains("Active Car Material Found: Paint 2"));
    EXPECT_EQ(metallic->value(), 0.2f);
    EXPECT_EQ(smoothness->value(), 0.6f);
    EXPECT_FALSE(engine.log.Contains("Metallic Updated: 0.2"));  // showing is not writing

    metallic->SetValue(0.75f);
    EXPECT_EQ(third.mat->GetFloat("_Metallic"), 0.75f);
    EXPECT_TRUE(engine.log.Contains("Metallic Updated: 0.75"));
    smoothness->SetValue(0.25f);
    EXPECT_EQ(third.mat->GetFloat("_Glossiness"), 0.25f);
    EXPECT_TRUE(engine.log.Contains("Smoothness Updated: 0.25"));
}

TEST_F(FinishTest, RebindingFollowsTheCarOnShow) {
    Sliders();
    ColorLoader& first = Car("0");
    ColorLoader& second = Car("1");
    second.mat->SetFloat("_Metallic", 0.9f);
    auto& control = engine.CreateObject("Finish").Add<MetallicControl>();
    engine.Frame(kDt);
    // No index is saved yet, and the control falls back to car "0".
    EXPECT_EQ(control.material(), first.mat.get());
    prefs.SetInt("CarID", 1);
    // Saving a new index is not enough; the control reads it again in this call.
    control.UpdateCurrentCar();
    EXPECT_EQ(control.material(), second.mat.get());
    EXPECT_EQ(metallic->value(), 0.9f);
    // Moving the slider to 0.9 while binding must not write the former car's value of 0 into the
    // new material.
    EXPECT_EQ(second.mat->GetFloat("_Metallic"), 0.9f);
    EXPECT_EQ(first.mat->GetFloat("_Metallic"), 0);  // untouched by the rebinding
    prefs.SetInt("CarID", 4);                        // no such car: the sliders write nowhere
    control.UpdateCurrentCar();
    EXPECT_EQ(control.material(), nullptr);
    metallic->SetValue(0.1f);
    // The old binding is dropped when no car matches, so the slider's 0.1 does not reach the car
    // bound before.
    EXPECT_EQ(second.mat->GetFloat("_Metallic"), 0.9f);
}

TEST_F(FinishTest, MissingSlidersOrAnotherShaderAreReported) {
    Car("0");
    auto& idle = engine.CreateObject("Finish").Add<MetallicControl>();
    engine.Frame(kDt);
    EXPECT_TRUE(
        engine.log.Contains("Sliders not found! Make sure they are named 'MetallicSlider' and 'SmoothnessSlider'."));
    // A matching car is present, but without both sliders the control binds no material.
    EXPECT_EQ(idle.material(), nullptr);

    Engine e;
    auto& m = e.CreateObject("MetallicSlider").Add<Slider>();
    e.CreateObject("SmoothnessSlider").Add<Slider>();
    // Tag and loader share one object here, while the fixture's cars keep the loader on a child;
    // the search has to find both.
    auto& car = e.CreateObject("Car").Tagged("Player").Add<ColorLoader>();
    car.mat = MakeMaterial("Unlit Paint", Color::White(), "Unlit/Color");
    car.CarID = "0";
    e.CreateObject("Finish").Add<MetallicControl>();
    e.Frame(kDt);
    EXPECT_TRUE(e.log.Contains("Active car's material is NOT using Standard Shader!"));
    m.SetValue(0.5f);  // still written
    // The shader message is a report and not a refusal: the material stays bound and takes the
    // slider's value.
    EXPECT_EQ(car.mat->GetFloat("_Metallic"), 0.5f);
}

struct ReflectionTest : PaintTest {
    ReflectionProbe* probe = nullptr;
    Slider* slider = nullptr;
    TextLabel* label = nullptr;
    Button* reset = nullptr;

    // Builds a complete set of parts and runs the control's first frame. A saved intensity must be
    // stored before this call. Calling it again adds another set and points the members at the new
    // one.
    void Start() {
        probe = &engine.CreateObject("Probe").Add<ReflectionProbe>();
        slider = &engine.CreateObject("ReflectionSlider").Add<Slider>();
        label = &engine.CreateObject("Label").Add<TextLabel>();
        reset = &engine.CreateObject("ReflectionReset").Add<Button>();
        auto& control = engine.CreateObject("Reflection").Add<ReflectionIntensityControl>();
        control.reflectionProbe = probe;
        control.intensitySlider = slider;
        control.intensityValueText = label;
        control.resetButton = reset;
        engine.Frame(kDt);
    }
};

TEST_F(ReflectionTest, StartsFromTheSavedValueEvenBeyondTheSlidersRange) {
    prefs.SetFloat("ReflectionIntensity", 5.0f);
    Start();
    EXPECT_EQ(slider->minValue, 0.3f);
    EXPECT_EQ(slider->maxValue, 2.0f);
    // The slider limits 5 to its maximum of 2, but probe and label take the saved value directly.
    // Feeding the limited value back would have changed the probe and overwritten the setting.
    EXPECT_EQ(slider->value(), 2.0f);
    EXPECT_EQ(probe->intensity, 5.0f);
    EXPECT_EQ(label->text, "Reflection: 5.00");
    EXPECT_EQ(prefs.GetFloat("ReflectionIntensity"), 5.0f);  // not written until moved
}

TEST_F(ReflectionTest, ASavedValueThatIsNotANumberStartsFromTheDefault) {
    // NaN is false in every ordered comparison, so a plain range check could let it through; the
    // infinities cover both ends.
    for (float saved : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(saved);
        prefs.SetFloat("ReflectionIntensity", saved);
        // Each turn adds a new set to the same engine, and the checks below read the newest.
        Start();
        EXPECT_EQ(slider->value(), 0.3f);
        EXPECT_EQ(probe->intensity, 0.3f);
        EXPECT_EQ(label->text, "Reflection: 0.30");
    }
}

TEST_F(ReflectionTest, EveryChangeAndTheResetSaveAtOnce) {
    Start();
    EXPECT_EQ(slider->value(), 0.3f);
    EXPECT_EQ(probe->intensity, 0.3f);
    EXPECT_EQ(label->text, "Reflection: 0.30");
    // Starting from the default writes nothing, so a key appears just after a change or a reset.
    EXPECT_FALSE(prefs.HasKey("ReflectionIntensity"));
    // The slider already stands at 0.3, so its value does not change. The reset must therefore
    // save by itself and not rely on the slider's event.
    reset->Click();
    // The fallback of -1 separates a stored 0.3 from a missing key.
    EXPECT_EQ(prefs.GetFloat("ReflectionIntensity", -1), 0.3f);

    slider->SetValue(1.25f);
    EXPECT_EQ(prefs.GetFloat("ReflectionIntensity"), 1.25f);
    EXPECT_EQ(probe->intensity, 1.25f);
    EXPECT_EQ(label->text, "Reflection: 1.25");
    reset->Click();
    // A reset from 1.25 has to bring slider, stored value and label back together.
    EXPECT_EQ(slider->value(), 0.3f);
    EXPECT_EQ(prefs.GetFloat("ReflectionIntensity"), 0.3f);
    EXPECT_EQ(label->text, "Reflection: 0.30");
}

TEST_F(ReflectionTest, EveryPartIsOptional) {
    // Probe, slider, label and button are all unset, so the control's start must check each before
    // using it.
    engine.CreateObject("Reflection").Add<ReflectionIntensityControl>();
    engine.Frame(kDt);
    EXPECT_FALSE(prefs.HasKey("ReflectionIntensity"));
}

}  // namespace
}  // namespace carpark
