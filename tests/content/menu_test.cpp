// The menu as a player meets it: the start panel, the no-connection strip, the music and the radio,
// and the two ways into a driving scene of a chosen environment.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/game.h"
#include "flow/museic_player.h"
#include "flow/weather_selector.h"
#include "platform/media/audio_source.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text_label.h"
#include "tests/support/game_play.h"

namespace carpark {
namespace {

// "active" or "inactive" for the object of that name in a dump block ("" when it is not there).
GamePlay PlayMenu(const std::string& script, SettingsStore* store = nullptr) {
    // The returned GamePlay carries the script's printed lines in out and the engine as the script
    // left it, so a test reads both after the call. The store is passed as a bare pointer: the
    // test keeps the owner, declared ahead of the run, and hands the same one to a second run when
    // something must be remembered.
    PlayOptions o;
    o.scene = "MainMenu";
    o.store = store;
    return GamePlay(script, o);
}

// Two runs share one store. The first logs in as a guest; the second clicks nothing, so whatever
// it shows differently can come from the stored settings alone.
TEST(Menu, ANewPlayerEntersAsGuestAndIsShownStartFromThenOn) {
    auto store = SettingsStore::OpenInMemory();
    // Dump 0 is the fresh menu, dump 1 the last frame before the cross-fade ends, and dump 2 the
    // frame after that. The 0.483 s wait sits on that edge: GuestLogin must still be active in
    // dump 1 and gone one frame later, so a change of frame time or fade length moves it.
    GamePlay first = PlayMenu("frames 1\ndump\nclick GuestLogin\nframes 1\nprefs\nwait 0.483\ndump\nframes 1\ndump\n",
                              store.get());
    SCOPED_TRACE(first.out);
    auto dumps = Blocks(first.out, " dump MainMenu");
    // A fatal check, because the lines below index dumps[0] to dumps[2].
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(StateOf(dumps[0], "GuestLogin"), "active");
    EXPECT_EQ(StateOf(dumps[0], "Start"), "inactive");
    auto prefs = Blocks(first.out, " prefs");
    ASSERT_EQ(prefs.size(), 1u);
    // The prefs block is printed before the wait, so the login must already be recorded while the
    // fade is still running.
    EXPECT_NE(LineOf(prefs[0], "\"GuestLoggedIn\" int 1"), "");
    // The click landed in the frame after it was given; half a second on, the cross-fade is done.
    EXPECT_EQ(StateOf(dumps[1], "GuestLogin"), "active");
    EXPECT_EQ(StateOf(dumps[2], "GuestLogin"), "inactive");
    EXPECT_EQ(StateOf(dumps[2], "Start"), "active");
    // Active alone would also hold halfway through the fade; full alpha shows that it has
    // finished.
    EXPECT_EQ(first.engine.Find("Start")->Get<CanvasGroup>()->alpha, 1);

    // One frame is enough here: the stored login must bring up Start directly, with no cross-fade
    // to wait for.
    GamePlay second = PlayMenu("frames 1\ndump\n", store.get());
    auto again = Blocks(second.out, " dump MainMenu");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(StateOf(again[0], "GuestLogin"), "inactive");
    EXPECT_EQ(StateOf(again[0], "Start"), "active");
}

TEST(Menu, TheNoConnectionStripShowsAtOnceAndGoesOnRefreshOnceTheNetworkIsBack) {
    // The network is taken away before the first frame, so the strip must be active in the very
    // first dump. Its alpha is read from the engine afterwards, at the end of the script's last
    // half second.
    GamePlay offline = PlayMenu("network none\nframes 1\ndump\nwait 0.5\n");
    auto dumps = Blocks(offline.out, " dump MainMenu");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(StateOf(dumps[0], "NoInternetPanel"), "active");
    EXPECT_EQ(offline.engine.Find("NoInternetPanel")->Get<CanvasGroup>()->alpha, 1);

    // The network returns before the click, so Refresh already finds a connection. The two dumps
    // lie on either side of the strip's fade, one frame after the click and half a second later.
    GamePlay back = PlayMenu("network none\nwait 1\nnetwork lan\nclick Refresh\nframes 1\ndump\nwait 0.5\ndump\n");
    SCOPED_TRACE(back.out);
    dumps = Blocks(back.out, " dump MainMenu");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(StateOf(dumps[0], "NoInternetPanel"), "active");  // fading
    EXPECT_EQ(StateOf(dumps[1], "NoInternetPanel"), "inactive");
    // The script runner reports a click it could not make in a line with "runner" in it; none here
    // means that Refresh could be reached under the strip.
    EXPECT_EQ(back.out.find("runner"), std::string::npos);
}

TEST(Menu, MusicTurnsOffAndOnAndIsRemembered) {
    auto store = SettingsStore::OpenInMemory();
    // The blocks are counted separately: the first dump has no prefs beside it, so prefs[0]
    // belongs with dumps[1] and prefs[1] with dumps[2].
    GamePlay run = PlayMenu("frames 1\ndump\nclick Music\nframes 1\ndump\nprefs\nclick Music\nframes 1\ndump\nprefs\n",
                            store.get());
    SCOPED_TRACE(run.out);
    auto dumps = Blocks(run.out, " dump MainMenu");
    auto prefs = Blocks(run.out, " prefs");
    ASSERT_EQ(dumps.size(), 3u);
    ASSERT_EQ(prefs.size(), 2u);
    // The store is still empty at this point, so a missing music setting has to count as on.
    EXPECT_NE(LineOf(dumps[0], "text=\"🎵 Music ON\""), "");
    EXPECT_NE(LineOf(dumps[1], "text=\"🔇 Music OFF\""), "");
    EXPECT_NE(LineOf(prefs[0], "\"BGM_Music\" int 0"), "");
    EXPECT_NE(LineOf(dumps[2], "text=\"🎵 Music ON\""), "");
    EXPECT_NE(LineOf(prefs[1], "\"BGM_Music\" int 1"), "");
    EXPECT_TRUE(run.engine.Find("BackgroundMusic")->Get<AudioSource>()->isPlaying());

    // Off is kept for the next start.
    store->SetInt("BGM_Music", 0);
    GamePlay later = PlayMenu("frames 1\n", store.get());
    EXPECT_FALSE(later.engine.Find("BackgroundMusic")->Get<AudioSource>()->isPlaying());
    EXPECT_EQ(later.engine.Find("Music")->transform().Find("Text")->object().Get<TextLabel>()->text, "🔇 Music OFF");
}

TEST(Menu, TheRadioPlaysItsTracksInOrderWrappingRound) {
    Engine engine;
    RegisterGame(engine);
    // Set before the scene loads, so that the menu starts with a connection and without its
    // no-connection strip.
    engine.device.OverrideReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    engine.LoadScene("MainMenu");
    engine.RunFrames(2, 0.25f);
    EXPECT_EQ(engine.FindFirst<MuseicPlayer>(), nullptr);  // silent until opened
    engine.Find("Radio")->Get<Button>()->Click();
    engine.RunFrames(2, 0.25f);
    auto* player = engine.FindFirst<MuseicPlayer>();
    ASSERT_NE(player, nullptr);
    std::vector<std::string> played;
    // At most 4 * 60 * 4 = 960 steps of a quarter second, or four minutes of play, so a radio that
    // sticks ends in a failed comparison and not in an endless loop. A name is added when it
    // differs from the last one, so a track seen in many frames counts once. Three tracks need at
    // least four entries to show the wrap.
    for (int i = 0; i < 4 * 60 * 4 && played.size() < 5; ++i) {
        const auto& clip = player->source()->clip;
        if (clip && (played.empty() || played.back() != clip->name)) played.push_back(clip->name);
        engine.Frame(0.25f);
    }
    EXPECT_EQ(played, (std::vector<std::string>{"track_city_lights", "track_open_road", "track_night_drive",
                                                "track_city_lights", "track_open_road"}));
    // The loop ended just inside its fifth entry, track_open_road. Previous therefore has to go
    // back one track, to track_city_lights, and not merely restart the current one.
    engine.Find("PreviousTrack")->Get<Button>()->Click();
    EXPECT_EQ(player->source()->clip->name, "track_city_lights");
    engine.Find("PlayPause")->Get<Button>()->Click();
    EXPECT_TRUE(player->source()->isPaused());
    // Pressed while paused: choosing another track must also start it playing.
    engine.Find("NextTrack")->Get<Button>()->Click();
    EXPECT_EQ(player->source()->clip->name, "track_open_road");
    EXPECT_TRUE(player->source()->isPlaying());
}

TEST(Menu, ClosingAndReopeningTheRadioKeepsItsTrackPositionAndPause) {
    Engine engine;
    RegisterGame(engine);
    engine.device.OverrideReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    engine.LoadScene("MainMenu");
    engine.RunFrames(2, 0.25f);
    // Both helpers look the object up anew at each call, since the panel closes and reopens
    // between the calls.
    auto click = [&](const char* name) { engine.Find(name)->Get<Button>()->Click(); };
    auto title = [&] { return engine.Find("TrackName")->Get<TextLabel>()->text; };
    click("Radio");
    engine.RunFrames(2, 0.25f);
    // This pointer is used again after each closing, so the player has to live on while its panel
    // is closed.
    auto* player = engine.FindFirst<MuseicPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(title(), "City Lights");
    click("NextTrack");
    // 40 frames of 0.25 s make 10 s; the check below asks for more than 9, which leaves a second
    // for the start of the track.
    engine.RunFrames(40, 0.25f);  // 10 s into the second track
    float at = player->source()->time();
    EXPECT_GT(at, 9.0f);

    // The order counts: the first pass leaves the radio open and playing, and the second pauses it
    // from there. Closed and reopened, the radio runs 4 + 2 = 6 frames, so a playing track moves
    // on by about 1.5 s while a paused one must stand at exactly the same time.
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "playing");
        if (paused) click("PlayPause");
        // Taken after the pause, so that the exact comparison below starts from the paused
        // position.
        at = player->source()->time();
        click("Radio");  // closed
        engine.RunFrames(4, 0.25f);
        click("Radio");  // reopened
        engine.RunFrames(2, 0.25f);
        EXPECT_EQ(player->trackIndex(), 1);
        EXPECT_EQ(title(), "Open Road");
        EXPECT_EQ(player->source()->isPaused(), paused);
        if (paused)
            EXPECT_EQ(player->source()->time(), at);
        else
            EXPECT_GT(player->source()->time(), at);  // played on while closed
    }
}

TEST(Menu, TheEnvironmentPanelLoadsTheSceneOfTheChosenOption) {
    // Two options are switched on in turn and the drive must follow the later one, Rainy.
    GamePlay run = PlayMenu(
        "click Environment\nframes 1\ntoggle Cloudy on\ntoggle Rainy on\nclick StartDrive\nwait 1\n");
    SCOPED_TRACE(run.out);
    EXPECT_NE(run.out.find(" scene Scene_Rainy\n"), std::string::npos);
    EXPECT_EQ(run.out.find("runner"), std::string::npos);

    // With no option chosen the button logs its message and loads nothing, so the menu is still
    // the active scene a second later.
    GamePlay none = PlayMenu("click Environment\nframes 1\nclick StartDrive\nwait 1\n");
    EXPECT_NE(none.out.find(" info Koi bhi option select nahi kiya!\n"), std::string::npos) << none.out;
    EXPECT_EQ(none.engine.ActiveSceneName(), "MainMenu");
}

TEST(Menu, TheCityPanelChoosesWhatTheMorningSceneShows) {
    // These are static members, which outlive any engine. They are set to known values before the
    // run and put back at the end, so that neither an earlier test nor a later one depends on this
    // choice.
    WeatherSelector::SelectedWeatherName = "Morning";
    WeatherSelector::SelectedTimeOfDay = "Morning";
    GamePlay run = PlayMenu(
        "click City\nframes 1\ntoggle AfternoonToggle on\nclick Weather1\nclick StartCity\nwait 1\ndump\n");
    SCOPED_TRACE(run.out);
    EXPECT_EQ(run.out.find("runner"), std::string::npos);
    // The block's title names the scene being dumped, so one such block also proves that StartCity
    // led to Scene_Morning.
    auto dumps = Blocks(run.out, " dump Scene_Morning");
    ASSERT_EQ(dumps.size(), 1u);
    // The choice made in the menu must survive the scene change: of the suns and weathers checked,
    // just the chosen pair may be active, and the morning sun the run began with must give way.
    EXPECT_EQ(StateOf(dumps[0], "AfternoonSun"), "active");
    EXPECT_EQ(StateOf(dumps[0], "MorningSun"), "inactive");
    EXPECT_EQ(StateOf(dumps[0], "Weather_Clear"), "inactive");
    EXPECT_EQ(StateOf(dumps[0], "Weather_Rainy"), "active");
    EXPECT_EQ(StateOf(dumps[0], "Weather_Overcast"), "inactive");
    EXPECT_EQ(WeatherSelector::SelectedWeatherName, "Rainy");
    EXPECT_EQ(WeatherSelector::SelectedTimeOfDay, "Afternoon");
    WeatherSelector::SelectedWeatherName = "Morning";
    WeatherSelector::SelectedTimeOfDay = "Morning";
}

}  // namespace
}  // namespace carpark
