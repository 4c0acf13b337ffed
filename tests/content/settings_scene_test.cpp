// The settings and interface helpers as a player meets them: the settings panel in the menu and in
// a drive, and the city's cone, traffic and interface buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/layout_table.h"
#include "platform/packages/styled_label.h"
#include "platform/render/ambient_occlusion.h"
#include "platform/render/particle_system.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/toggle.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/pointer.h"
#include "content/game.h"
#include "tests/support/game_play.h"
#include "ui/universal_panel_manager.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

// A null store is allowed for a run whose settings matter to no other run. When one is given, the
// caller keeps it alive for the whole run.
GamePlay Play(const std::string& scene, const std::string& script, SettingsStore* store) {
    PlayOptions o;
    o.scene = scene;
    o.store = store;
    return GamePlay(script, o);
}

// Counts lines, not occurrences: a line that holds the part twice adds one.
int Count(const std::vector<std::string>& block, const std::string& part) {
    int n = 0;
    for (const std::string& line : block) n += line.find(part) != std::string::npos;
    return n;
}

// The lookup includes inactive objects, since the switches sit in a panel that is usually closed.
// The name must exist in the scene, because the result is used without a check.
bool ToggleOn(const Engine& engine, const char* name) { return engine.Find(name, true)->Get<Toggle>()->isOn(); }

// Every particle system of the scene, also on inactive objects, stopped and empty, or playing.
void ExpectParticles(const Engine& engine, bool on) {
    auto systems = engine.FindAll<ParticleSystem>(true);
    // A fatal failure leaves this helper alone; the calling test carries on.
    ASSERT_GE(systems.size(), 3u);  // the chimney, the car's exhaust and the rain of an inactive weather
    bool someInactive = false;
    for (ParticleSystem* p : systems) {
        SCOPED_TRACE(p->object().name());
        // Remembers whether the lookup reached a switched-off object. The last check needs one, or
        // the claim about hidden systems would go untested.
        someInactive = someInactive || !p->object().activeInHierarchy();
        EXPECT_EQ(p->isPlaying(), on);
        // Playing and emitting are separate states, and both have to follow the switch.
        EXPECT_EQ(p->emission.enabled, on);
        // Stopping must also clear the particles already in the air. While on, the number is left
        // open, as a system may have none at a given moment.
        if (!on) {
            EXPECT_EQ(p->particleCount(), 0);
        }
    }
    EXPECT_TRUE(someInactive);
}

// The way to the settings in a drive leads through the pause menu. A frame follows each click
// because a click takes effect in the next frame, and the second button is there to press only
// after the first has worked.
constexpr char kOpenSettings[] = "wait 3\nclick Pause\nframes 1\nclick OpenSettings\nframes 1\n";

TEST(SettingsScene, TheMenuPanelScalesInOverThreeTenthsOfASecondAndClosesInactive) {
    auto store = SettingsStore::OpenInMemory();
    // Five dumps: one frame after opening, 0.25 s later, 0.05 s after that, one frame after
    // closing, and 0.3 s later. The middle two bracket the end of the opening at 0.3 s.
    GamePlay run = Play("MainMenu",
                        "frames 1\nclick OpenSettings\nframes 1\ndump\nwait 0.25\ndump\nwait 0.05\ndump\n"
                        "click CloseSettings\nframes 1\ndump\nwait 0.3\ndump\n",
                        store.get());
    SCOPED_TRACE(run.out);
    auto dumps = Blocks(run.out, " dump MainMenu");
    ASSERT_EQ(dumps.size(), 5u);
    // In its first frame the panel is already active but still fully transparent.
    EXPECT_NE(ObjectLine(dumps[0], "SettingsPanel").find(" active pos=(0.00,0.00,0.00) alpha=0.00 "),
              std::string::npos);
    EXPECT_EQ(ObjectLine(dumps[1], "SettingsPanel").find("alpha=1.00"), std::string::npos);
    // At full size the card is centred in the 1280 by 720 window: 380 + 520 / 2 = 640 and 150 +
    // 420 / 2 = 360.
    EXPECT_NE(ObjectLine(dumps[2], "SettingsPanel").find("alpha=1.00 rect=(380,150,520,420)"), std::string::npos);
    // The panel stays active while it shrinks, and goes inactive when the animation is over.
    EXPECT_NE(ObjectLine(dumps[3], "SettingsPanel").find(" active "), std::string::npos);
    EXPECT_NE(ObjectLine(dumps[4], "SettingsPanel").find(" inactive "), std::string::npos);
    EXPECT_NE(ObjectLine(dumps[4], "SettingsPanel").find("alpha=0.00"), std::string::npos);
    const SceneObject* panel = run.engine.Find("SettingsPanel", true);
    // The closed panel rests at the small end of its animation, from which the next opening grows.
    EXPECT_EQ(panel->transform().LocalScale(), (Vector3{0.8f, 0.8f, 1}));
    EXPECT_EQ(UniversalPanelManager::instance->animationType, AnimationType::Scale);

    // First run: every switch shows on, and the camera's effect is on.
    for (const char* name : {"ParticlesToggle", "SmokeToggle", "SSAOToggle"})
        EXPECT_TRUE(ToggleOn(run.engine, name)) << name;
    EXPECT_TRUE(run.engine.FindFirst<AmbientOcclusion>()->enabled());
    // This message would mean that the switch had found no effect on the camera to control.
    EXPECT_FALSE(run.engine.log.Contains("SSAO component not found on camera!"));
}

TEST(SettingsScene, TheMenuDialogsOpenOneAtATimeOverABackdropThatClosesThem) {
    Engine engine;
    RegisterGame(engine);
    engine.LoadScene("MainMenu");
    engine.RunFrames(2, kDt);
    // Every dialog that must exclude the others. The helpers below know just these names, so a new
    // dialog has to be added here to be checked.
    const std::vector<std::string> dialogs = {"HelpPanel",     "CreditsPanel", "EnvironmentPanel",
                                              "SettingsPanel", "CityPanel",    "RadioPanel"};
    auto shown = [&](const char* name) {
        SceneObject* o = engine.Find(name, true);
        return o && o->activeInHierarchy();
    };
    // Checks the whole set at once: the named dialog shows and the others do not. Null stands for
    // none open, and then the backdrop must be gone as well.
    auto only = [&](const char* open) {
        for (const std::string& panel : dialogs) EXPECT_EQ(shown(panel.c_str()), open && open == panel) << panel;
        EXPECT_EQ(shown("PanelBackdrop"), open != nullptr);
    };
    auto click = [&](const char* name) { ClickObject(*engine.Find(name)); };
    // Climbs from the parent upward, so a widget at any depth counts while the dialog's own object
    // does not.
    auto InOpenDialog = [&](const SceneObject& o) {
        if (!o.activeInHierarchy()) return false;
        for (const SceneObject* p = o.parent(); p; p = p->parent())
            if (std::find(dialogs.begin(), dialogs.end(), p->name()) != dialogs.end()) return true;
        return false;
    };
    only(nullptr);
    click("Help");
    engine.Frame(kDt);
    only("HelpPanel");
    // The backdrop covers the menu's buttons; whatever opens another dialog closes this one.
    EXPECT_FALSE(PlayerCanClick(engine, *engine.Find("OpenCredits")));
    // The menu's own button is out of reach under the backdrop, so the second dialog is opened
    // through the manager, with the first still open.
    UniversalPanelManager::instance->OpenPanel("CreditsPanel");
    engine.RunFrames(30, kDt);
    only("CreditsPanel");
    click("PanelBackdrop");  // a tap beside the card closes it, through its own close button
    engine.RunFrames(30, kDt);
    only(nullptr);
    for (const char* button : {"Environment", "City", "Radio", "OpenSettings"}) {
        SCOPED_TRACE(button);
        click(button);
        engine.RunFrames(30, kDt);
        EXPECT_TRUE(shown("PanelBackdrop"));
        // Every control of the open dialog is within reach, in every window the game meets.
        std::vector<SceneObject*> widgets;
        // Gathered once per dialog from the active objects, which includes the menu's buttons
        // behind it; InOpenDialog sorts those out below.
        for (Button* b : engine.FindAll<Button>()) widgets.push_back(&b->object());
        for (Toggle* t : engine.FindAll<Toggle>()) widgets.push_back(&t->object());
        int controls = 0;
        for (SceneObject* widget : widgets)
            for (Vector2 window : {Vector2{1280, 720}, Vector2{1920, 1080}, Vector2{2400, 1080}, Vector2{1024, 768}}) {
                if (!InOpenDialog(*widget)) continue;
                ++controls;
                EXPECT_TRUE(PlayerCanClick(engine, *widget, window))
                    << widget->name() << " at " << window.x << "x" << window.y;
            }
        // A control is counted once per window, so 4 * 3 = 12 asks for at least three controls in
        // the dialog. It also fails if the filter lets nothing through.
        EXPECT_GE(controls, 4 * 3);
        click("PanelBackdrop");
        engine.RunFrames(30, kDt);
        only(nullptr);
    }
}

// The pause menu's card gives way to the settings, so Resume is pressed here as code would, not as
// a click.
TEST(SettingsScene, ThePauseMenusResumeClosesItsSettingsToo) {
    GamePlay run = Play("Day_Scene", "wait 4\nclick Pause\nframes 1\nclick OpenSettings\nframes 1\n", nullptr);
    SceneObject* panel = run.engine.Find("SettingsPanel", true);
    ASSERT_NE(panel, nullptr);
    // The settings must really be open first, or their being closed afterwards would say nothing
    // about Resume.
    ASSERT_TRUE(panel->activeSelf()) << run.out;
    // Runs the button's handlers directly, past the check for covering objects. No frame follows,
    // so the panel has to close within the call.
    run.engine.Find("Resume", true)->Get<Button>()->onClick.Invoke();
    EXPECT_FALSE(panel->activeSelf());
}

TEST(SettingsScene, ParticlesOffInADriveStopsEverySystemAndTheNextRunStartsWithThemStopped) {
    auto store = SettingsStore::OpenInMemory();
    {
        // The block ends the first run before the second begins; the store outside it is all that
        // passes between them.
        GamePlay run = Play("Scene_Morning",
                            std::string(kOpenSettings) + "toggle ParticlesToggle off\nframes 1\nprefs\n", store.get());
        SCOPED_TRACE(run.out);
        EXPECT_NE(run.out.find("  \"ParticlesEnabled\" int 0\n"), std::string::npos);
        ExpectParticles(run.engine, false);
    }
    // Nothing is clicked in this run. Both the switch and the systems have to take their state
    // from the store as the scene starts.
    GamePlay next = Play("Scene_Morning", "wait 2\n", store.get());
    SCOPED_TRACE(next.out);
    EXPECT_FALSE(ToggleOn(next.engine, "ParticlesToggle"));
    ExpectParticles(next.engine, false);
}

TEST(SettingsScene, SmokeOffTakesAwayTheChimneyAndExhaustSmokeAndOnBringsThemBack) {
    auto store = SettingsStore::OpenInMemory();
    // Each dump follows one frame after its toggle; the prefs are printed in between, while smoke
    // is still off.
    GamePlay run = Play("Scene_Morning",
                        std::string(kOpenSettings) +
                            "toggle SmokeToggle off\nframes 1\nprefs\ndump\n"
                            "toggle SmokeToggle on\nframes 1\ndump\n",
                        store.get());
    SCOPED_TRACE(run.out);
    EXPECT_NE(run.out.find("  \"ToggleState_Smoke\" int 0\n"), std::string::npos);
    auto dumps = Blocks(run.out, " dump Scene_Morning");
    ASSERT_EQ(dumps.size(), 2u);
    for (const char* smoke : {"ChimneySmoke", "Exhaust"}) {
        // This switch takes the tagged objects out of the scene, where the particle switch leaves
        // them in place and stops their systems.
        EXPECT_NE(ObjectLine(dumps[0], smoke).find("tag=Smoke inactive"), std::string::npos) << smoke;
        EXPECT_NE(ObjectLine(dumps[1], smoke).find("tag=Smoke active"), std::string::npos) << smoke;
    }
    // The default of -1 tells a value that was never stored from a stored 0 or 1.
    EXPECT_EQ(store->GetInt("ToggleState_Smoke", -1), 1);
}

TEST(SettingsScene, ConesComeOnePerPointAndGoAtTheEndOfTheFrame) {
    // Each dump is taken one frame after its click, so the cones have to be placed, and later
    // removed, within that frame.
    GamePlay run = Play(
        "Scene_Morning",
        "wait 1\nclick OpenTools\nframes 1\nclick SpawnCones\nframes 1\ndump\nclick ClearCones\nframes 1\ndump\n",
        nullptr);
    SCOPED_TRACE(run.out);
    auto dumps = Blocks(run.out, " dump Scene_Morning");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(Count(dumps[0], "tag=ConePoint active"), 4);
    // Four points and four cones: one for each. The leading blanks and the full tag keep the
    // points out of this count.
    EXPECT_EQ(Count(dumps[0], "  Cone tag=Cone active"), 4);
    // The blank after Cone matters: without it the four ConePoint lines, which stay in the scene,
    // would match too.
    EXPECT_EQ(Count(dumps[1], "tag=Cone "), 0);
    // Inactive objects are searched as well, so cones that were merely hidden would be found here.
    EXPECT_EQ(run.engine.FindAllWithTag("Cone", true).size(), 0u);
}

TEST(SettingsScene, TrafficOffAndOnAndTheInterfaceHiddenForALook) {
    const std::string off = "wait 1\nclick OpenTools\nframes 1\nclick TrafficOff\nclick HideHUD\nframes 1\n";
    // The first pass ends with everything off; the second runs the same steps and then brings both
    // back in the opposite order, so each state is read from a finished run.
    for (bool backOn : {false, true}) {
        SCOPED_TRACE(backOn);
        GamePlay run = Play("Scene_Morning",
                            off + (backOn ? "click ShowHUD\nframes 1\nclick TrafficOn\nframes 1\n" : ""), nullptr);
        SCOPED_TRACE(run.out);
        EXPECT_EQ(run.out.find("runner"), std::string::npos);
        // The parked car is itself switched off, so it has to be looked up among the inactive
        // objects. The walkers stay in the scene, with their behaviour disabled.
        EXPECT_EQ(run.engine.Find("ParkedCar1", true)->activeSelf(), backOn);
        auto walkers = run.engine.FindBehaviours("Pedestrian");
        // Fatal, because with no walkers found the loop below would pass without checking any.
        ASSERT_EQ(walkers.size(), 2u);
        for (Behaviour* walker : walkers) EXPECT_EQ(walker->enabled(), backOn);
        SceneObject* speed = run.engine.Find("SpeedText");
        // The backing image returns to its own half-tone alpha from ui_color::Shade, not to 1.
        EXPECT_EQ(speed->Get<Image>()->color.a, backOn ? ui_color::Shade.a : 0);
        // The speedometer paints its reading every frame; the hidden HUD hides it all the same.
        EXPECT_EQ(speed->Get<TextLabel>()->color.a, 1);
        // The label's own alpha stays at 1 in both passes, so the group above it is what hides the
        // reading.
        EXPECT_EQ(GroupAlpha(*speed), backOn ? 1 : 0);
        // The money and location labels are checked by their own colour instead, which goes to 0
        // and comes back to 1.
        EXPECT_EQ(run.engine.Find("MoneyText")->Get<TextLabel>()->color.a, backOn ? 1 : 0);
        EXPECT_EQ(run.engine.Find("Location")->Get<StyledLabel>()->color.a, backOn ? 1 : 0);
    }
}

}  // namespace
}  // namespace carpark
