/*
 * Checks the settings toggles for particles, smoke and ambient occlusion, and a general switch
 * that works by class name. EffectsScene builds the objects and toggles, and Begin then adds the
 * behaviours and runs the frame in which they read the saved values and collect what they control,
 * so saved values have to be written before Begin. From there a change of toggle travels through
 * its listener to the scene and to the preferences. The store test uses a real settings file to
 * tell what is saved at once from what waits for a later save. SwitchTest stands apart: it has no
 * saved state and acts only when its method is called.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/store/settings_store.h"
#include "tests/platform/store/store_test_dir.h"
#include "ui/particle_system_toggler.h"
#include "ui/smokedisable.h"
#include "ui/ssao_manager.h"
#include "ui/toggleby_name_with_switch.h"

namespace carpark {
namespace {

// At ten particles a second, the rate the tests count on, one frame of this length emits exactly
// one particle.
constexpr float kDt = 0.1f;

// Empty on purpose: only its class name matters, because the switch finds behaviours by that text.
struct Wiper : Behaviour {};

// Settings toggles over a scene with effects on active and inactive objects.
struct EffectsScene {
    Engine engine;
    SceneObject& exhaust = engine.CreateObject("Exhaust");
    ParticleSystem& exhaustSmoke = exhaust.Add<ParticleSystem>();
    ParticleSystem& sparks = engine.CreateObject("Sparks", &exhaust).Add<ParticleSystem>();
    // Inactive from the beginning, so the particle system on it shows whether the toggler also
    // reaches systems on hidden objects.
    SceneObject& stored = engine.CreateObject("Stored").Inactive();
    ParticleSystem& storedRain = stored.Add<ParticleSystem>();
    SceneObject& chimney = engine.CreateObject("Chimney").Tagged("Smoke");
    SceneObject& pipe = engine.CreateObject("Pipe").Tagged("Smoke");
    // Tagged like the other two but inactive when the smoke behaviour starts, so it must not be
    // collected and later switched on.
    SceneObject& oldSmoke = engine.CreateObject("OldSmoke").Tagged("Smoke").Inactive();
    SceneObject& cameraObject = engine.CreateObject("Main Camera").Tagged("MainCamera");
    Camera& camera = cameraObject.Add<Camera>();
    AmbientOcclusion& ao = cameraObject.Add<AmbientOcclusion>();
    SceneObject& panel = engine.CreateObject("Settings");
    Toggle& particlesToggle = engine.CreateObject("ParticlesToggle", &panel).Add<Toggle>();
    Toggle& smokeToggle = engine.CreateObject("SmokeToggle", &panel).Add<Toggle>();
    Toggle& ssaoToggle = engine.CreateObject("SSAOToggle", &panel).Add<Toggle>();

    // The scene keeps only a plain pointer to the store, so the caller's store has to outlive it.
    // With null the engine's own preferences stay in use.
    explicit EffectsScene(SettingsStore* store = nullptr) {
        if (store) engine.SetPrefs(store);
        exhaustSmoke.playOnAwake = sparks.playOnAwake = storedRain.playOnAwake = true;
    }
    // Kept out of the constructor so that a test can write preferences first. The references are
    // assigned before the frame runs, because the behaviours use them when they start.
    void Begin() {
        auto& particles = panel.Add<ParticleSystemToggler>();
        particles.toggle = particlesToggle;
        auto& smoke = panel.Add<Smokedisable>();
        smoke.targetTag = "Smoke";
        smoke.toggle = smokeToggle;
        auto& ssao = panel.Add<SSAOManager>();
        ssao.ssaoToggle = ssaoToggle;
        ssao.mainCamera = camera;
        engine.Frame(kDt);
    }
    // Every particle system stopped, empty and not emitting, also on the inactive object.
    void ExpectParticles(bool on) {
        for (ParticleSystem* p : {&exhaustSmoke, &sparks, &storedRain}) {
            SCOPED_TRACE(p->object().name());
            EXPECT_EQ(p->emission.enabled, on);
            EXPECT_EQ(p->isPlaying(), on);
            if (!on) {
                EXPECT_EQ(p->particleCount(), 0);
            }
        }
    }
};
// Joins the scene to the test framework with no store given. Tests that need several scenes or a
// store build EffectsScene themselves.
struct EffectsTest : ::testing::Test, EffectsScene {};

TEST(VisualEffectToggles, TheSavedStateIsAppliedAtStartAndOnlyOneIsOn) {
    struct Case {
        std::optional<int> saved;
        // Only the value 1 means on: 2 gives off, so a plain test for non-zero would fail the last
        // case. With nothing saved the effects are on.
        bool on;
    } cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {2, false}};
    for (const Case& c : cases) {
        // The -1 only labels the case without a saved value; it is never written to the
        // preferences.
        SCOPED_TRACE(c.saved.value_or(-1));
        EffectsScene t;
        if (c.saved) {
            t.engine.prefs().SetInt("ParticlesEnabled", *c.saved);
            t.engine.prefs().SetInt("ToggleState_Smoke", *c.saved);
            t.engine.prefs().SetInt("SSAO", *c.saved);
        }
        t.Begin();
        EXPECT_EQ(t.particlesToggle.isOn(), c.on);
        EXPECT_EQ(t.smokeToggle.isOn(), c.on);
        EXPECT_EQ(t.ssaoToggle.isOn(), c.on);
        t.ExpectParticles(c.on);
        EXPECT_EQ(t.chimney.activeSelf(), c.on);
        EXPECT_EQ(t.pipe.activeSelf(), c.on);
        EXPECT_EQ(t.ao.enabled(), c.on);
        // Applying the saved state writes nothing.
        EXPECT_EQ(t.engine.prefs().HasKey("ParticlesEnabled"), c.saved.has_value());
    }
}

TEST_F(EffectsTest, ParticlesOffStopsAndClearsEverySystemAndOnRestartsThemFromTheBeginning) {
    Begin();
    // Ten frames of 0.1 s let particles build up, so that the empty systems checked below are the
    // result of clearing and not of a late start.
    engine.RunFrames(10, kDt);
    ASSERT_GT(exhaustSmoke.particleCount(), 0);
    ASSERT_GT(sparks.particleCount(), 0);

    particlesToggle.SetIsOn(false);
    ExpectParticles(false);
    // The fallback of -1 tells a missing key from a saved 0.
    EXPECT_EQ(engine.prefs().GetInt("ParticlesEnabled", -1), 0);
    // Stopping must last: with emission still on, half a second would bring new particles.
    engine.RunFrames(5, kDt);
    EXPECT_EQ(exhaustSmoke.particleCount(), 0);

    particlesToggle.SetIsOn(true);
    ExpectParticles(true);
    EXPECT_EQ(engine.prefs().GetInt("ParticlesEnabled", -1), 1);
    engine.Frame(kDt);
    EXPECT_EQ(exhaustSmoke.particleCount(), 1);  // a fresh start: one tenth of a second at ten a second
}

TEST_F(EffectsTest, SystemsMadeAfterTheStartAreLeftAloneAndDestroyedOnesSkipped) {
    Begin();
    // Created after the frame in Begin, when the toggler had already gathered its systems.
    ParticleSystem& late = engine.CreateObject("LateCar").Add<ParticleSystem>();
    engine.Destroy(stored);  // a collected system that is gone by the time the player switches
    engine.Frame(kDt);
    particlesToggle.SetIsOn(false);
    engine.Frame(kDt);
    EXPECT_TRUE(late.isPlaying());
    // The destroyed system must not cut the pass over the collected ones short: this one still has
    // to be stopped.
    EXPECT_FALSE(exhaustSmoke.isPlaying());
}

TEST_F(EffectsTest, SmokeOffDeactivatesTheTaggedObjectsAndOnBringsTheSameOnesBack) {
    Begin();
    smokeToggle.SetIsOn(false);
    EXPECT_FALSE(chimney.activeSelf());
    EXPECT_FALSE(pipe.activeSelf());
    EXPECT_EQ(engine.prefs().GetInt("ToggleState_Smoke", -1), 0);

    // Added while smoke is off. It stays active, because the behaviour works on the objects it
    // found at its start and does not search again when toggled.
    SceneObject& lateSmoke = engine.CreateObject("LateSmoke").Tagged("Smoke");
    smokeToggle.SetIsOn(true);
    EXPECT_TRUE(chimney.activeSelf());
    EXPECT_TRUE(pipe.activeSelf());
    EXPECT_EQ(engine.prefs().GetInt("ToggleState_Smoke", -1), 1);
    // Neither one inactive at the start nor one tagged later is switched.
    EXPECT_FALSE(oldSmoke.activeSelf());
    // A second switch off, now with the late object present, shows that switching on did not add
    // it to the collected set either.
    smokeToggle.SetIsOn(false);
    EXPECT_TRUE(lateSmoke.activeSelf());
}

TEST(Smokedisable, KeysFollowTheTagAndTheListenerReadsTheToggleItself) {
    Engine engine;
    SceneObject& fog = engine.CreateObject("Fog").Tagged("Fog");
    // This is the tag that the second behaviour uses when its targetTag is left alone, as its key
    // below confirms.
    SceneObject& spray = engine.CreateObject("Spray").Tagged("YourTag");
    Toggle& fogToggle = engine.CreateObject("FogToggle").Add<Toggle>();
    Toggle& sprayToggle = engine.CreateObject("SprayToggle").Add<Toggle>();
    // A listener that runs before the behaviour's own one keeps the toggle on: the behaviour reads
    // the toggle's state, not the value passed.
    Ref<Toggle> held = fogToggle;
    bool hold = false;
    // Registered before the frame that starts the behaviours, so this listener comes first in the
    // order of calls. It changes the toggle without notifying, which avoids raising the same event
    // again from inside it.
    fogToggle.onValueChanged.AddListener([held, &hold](bool) {
        if (hold) held->SetIsOnWithoutNotify(true);
    });
    auto& byFog = engine.CreateObject("A").Add<Smokedisable>();
    byFog.targetTag = "Fog";
    byFog.toggle = fogToggle;
    auto& byDefault = engine.CreateObject("B").Add<Smokedisable>();
    byDefault.toggle = sprayToggle;
    engine.Frame(kDt);
    EXPECT_EQ(byFog.prefsKey, "ToggleState_Fog");
    EXPECT_EQ(byDefault.prefsKey, "ToggleState_YourTag");

    hold = true;
    // The event carries false, but the first listener has set the toggle back to on by the time
    // the behaviour runs. It reads on, so the fog stays active and 1 is saved.
    fogToggle.SetIsOn(false);
    EXPECT_TRUE(fog.activeSelf());
    EXPECT_EQ(engine.prefs().GetInt("ToggleState_Fog", -1), 1);

    sprayToggle.SetIsOn(false);
    EXPECT_FALSE(spray.activeSelf());
    EXPECT_EQ(engine.prefs().GetInt("ToggleState_YourTag", -1), 0);
    EXPECT_EQ(engine.prefs().GetInt("ToggleState_Fog", -1), 1);  // keys stay apart
}

// Gives these tests a suite name of their own on top of the fixture that supplies the path and
// Reopen.
struct EffectsStoreTest : SettingsStoreFileTest {};

TEST_F(EffectsStoreTest, ParticleAndSmokeChangesAreSavedAtOnceButAmbientOcclusionWaits) {
    std::string warning;
    // Declared before the scene, so it is destroyed after the scene that points to it.
    auto store = SettingsStore::OpenOrRecover(path, &warning);
    ASSERT_NE(store, nullptr) << warning;
    EffectsScene t(store.get());
    t.Begin();
    t.ssaoToggle.SetIsOn(false);
    EXPECT_FALSE(t.ao.enabled());
    EXPECT_EQ(store->GetInt("SSAO", -1), 0);
    // The live store already holds the 0, yet a store opened anew from the file does not see the
    // key: the change has been set but not saved.
    EXPECT_FALSE(Reopen()->HasKey("SSAO"));

    t.particlesToggle.SetIsOn(false);  // its save carries the waiting write along
    auto saved = Reopen();
    EXPECT_EQ(saved->GetInt("ParticlesEnabled", -1), 0);
    EXPECT_EQ(saved->GetInt("SSAO", -1), 0);
    t.smokeToggle.SetIsOn(false);
    EXPECT_EQ(Reopen()->GetInt("ToggleState_Smoke", -1), 0);
}

TEST(SSAOManager, ACameraWithoutTheEffectWarnsOnceAndTheToggleDoesNothing) {
    Engine engine;
    Camera& camera = engine.CreateObject("Main Camera").Add<Camera>();
    Toggle& toggle = engine.CreateObject("SSAOToggle").Add<Toggle>();
    // Without a saved value the effect counts as on, so a manager that went ahead despite the
    // missing effect would turn this toggle on. Starting from off makes that visible.
    toggle.SetIsOnWithoutNotify(false);  // the scene's own state stays
    auto& ssao = engine.CreateObject("Settings").Add<SSAOManager>();
    ssao.ssaoToggle = toggle;
    ssao.mainCamera = camera;
    engine.RunFrames(3, kDt);
    EXPECT_EQ(engine.log.Count(LogLevel::Warning, "SSAO component not found on camera!"), 1);
    EXPECT_FALSE(toggle.isOn());
    // The manager gave up before attaching its listener, so the toggle cannot reach it.
    EXPECT_EQ(toggle.onValueChanged.ListenerCount(), 0u);
    // Called directly, as a bound event would do. It has to return before it writes the key.
    ssao.OnToggleSSAO(true);
    EXPECT_FALSE(engine.prefs().HasKey("SSAO"));
}

// A generic switch over two objects and the class of three behaviours, one more on an inactive
// object.
struct SwitchTest : ::testing::Test {
    Engine engine;
    SceneObject& a = engine.CreateObject("A");
    SceneObject& b = engine.CreateObject("B");
    SceneObject& hidden = engine.CreateObject("Hidden").Inactive();
    TogglebyNameWithSwitch& sw = engine.CreateObject("Switch").Add<TogglebyNameWithSwitch>();
    Wiper& w1 = engine.CreateObject("W1").Add<Wiper>();
    Wiper& w2 = engine.CreateObject("W2").Add<Wiper>();
    Wiper& w3 = engine.CreateObject("W3").Add<Wiper>();
    Wiper& asleep = hidden.Add<Wiper>();

    SwitchTest() {
        // The null sits between two real objects, so stopping at it instead of skipping it would
        // leave the last one unswitched.
        sw.objectsToToggle = {a, nullptr, b};
        // Only the first entry matches. The others try a qualified name, a different case and a
        // class that does not exist.
        sw.scriptNamesToToggle = {"Wiper", "carpark::Wiper", "wiper", "Nothing"};
        engine.Frame(kDt);
    }
};

TEST_F(SwitchTest, NothingHappensUntilABoundButtonCalls) {
    EXPECT_TRUE(sw.toggleState);
    EXPECT_TRUE(a.activeSelf());
    // The switch begins in the on state without applying it, so nothing is announced at the start.
    EXPECT_EQ(engine.log.Count("All are Enabled"), 0);
}

TEST_F(SwitchTest, SwitchingTurnsEverythingOffThenOnWithOneLinePerBehaviour) {
    sw.SwitchToggleState();
    EXPECT_FALSE(sw.toggleState);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    for (Wiper* w : {&w1, &w2, &w3}) EXPECT_FALSE(w->enabled());
    EXPECT_TRUE(asleep.enabled());  // on an inactive object: not found
    EXPECT_EQ(engine.log.Count(LogLevel::Info, "Wiper is Disabled"), 3);
    EXPECT_EQ(engine.log.Count(LogLevel::Info, "All are Disabled"), 1);
    // Names with a namespace or another case match nothing and log nothing.
    EXPECT_EQ(engine.log.Count("carpark::Wiper is Disabled") + engine.log.Count("wiper is Disabled") +
                  engine.log.Count("Nothing is Disabled"),
              0);

    // The three behaviours are disabled by now. The search by name has to find disabled ones too,
    // or they could never be switched back on.
    sw.SwitchToggleState();
    EXPECT_TRUE(a.activeSelf());
    for (Wiper* w : {&w1, &w2, &w3}) EXPECT_TRUE(w->enabled());
    EXPECT_EQ(engine.log.Count(LogLevel::Info, "Wiper is Enabled"), 3);
    EXPECT_EQ(engine.log.Count(LogLevel::Info, "All are Enabled"), 1);
}

}  // namespace
}  // namespace carpark
