#include "content/menu_panels.h"

#include <iterator>

#include "content/city_scene.h"
#include "content/layout_table.h"
#include "content/radio_track_label.h"
#include "content/widgets.h"
#include "flow/internet_check_manager.h"
#include "flow/museic_player.h"
#include "flow/musiconoff.h"
#include "flow/scene_selection.h"
#include "flow/start_panel_manager.h"
#include "flow/weather_selector.h"
#include "platform/media/audio_source.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

namespace carpark {

namespace {

// A new player's guest entry and a returning player's start button, on a card that fades away
// once the game starts. The buttons show through the card's group, which stays transparent
// until then.
void StartPanel(SceneBuilder& scene, SceneObject& canvas) {
    auto& panel = scene.Object("StartPanel", canvas);
    panel.Add<Image>().color = ui_color::Panel;  // its face from the start: its caption is dark on it
    Label(scene, "Text", panel, "Let's drive!");
    Button& guest = MakeButton(scene, "GuestLogin", panel, "Play as guest");
    Button& start = MakeButton(scene, "Start", panel, "Start");
    for (Button* b : {&guest, &start}) b->object().Add<CanvasGroup>().ignoreParentGroups = true;
    auto& manager = scene.Object("StartPanelManager").Add<StartPanelManager>();
    manager.startPanel = panel;
    manager.startButton = start.object();
    manager.guestLoginButton = guest.object();
    OnClick(guest, manager, &StartPanelManager::OnGuestLogin);
    OnClick(start, manager, &StartPanelManager::OnStartGame);
}

// A strip along the bottom: it tells, and covers none of the menu, which works offline.
void NoInternetNotice(SceneBuilder& scene, SceneObject& canvas) {
    auto& panel = scene.Object("NoInternetPanel", canvas);
    Label(scene, "Text", panel, "No internet connection. Check your network and press Refresh.");
    auto& check = scene.Object("InternetCheckManager").Add<InternetCheckManager>();
    check.noInternetPanel = panel;
    check.refreshButton = MakeButton(scene, "Refresh", panel, "Refresh");
}

// The background music with its switch, and a radio of three tracks that starts when first opened.
void Music(SceneBuilder& scene, SceneObject& canvas) {
    auto& bgm = scene.Object("BackgroundMusic").Add<AudioSource>();
    bgm.clip = MakeAudioClip("menu_theme", 96);
    bgm.loop = true;
    Button& button = MakeButton(scene, "Music", canvas, Musiconoff::kOnText);
    auto& music = button.object().Add<Musiconoff>();
    music.bgmAudioSource = bgm;
    music.musicButton = button;
    music.buttonText = button.object().transform().Find("Text")->object().Get<TextLabel>();

    // The player lives beside its panel, not in it: closing the panel would stop its source, and
    // reopening would then skip to the next track and play it, paused or not.
    auto& radioPlayer = scene.Object("RadioPlayer").Inactive();
    auto& player = radioPlayer.Add<MuseicPlayer>();
    player.musicTracks = {MakeAudioClip("track_city_lights", 42), MakeAudioClip("track_open_road", 57),
                          MakeAudioClip("track_night_drive", 35)};
    auto& radio = scene.Object("RadioPanel", canvas).Inactive();
    Label(scene, "Title", radio, "Radio");
    auto& title = radio.Add<RadioTrackLabel>();
    title.player = player;
    title.label = Label(scene, "TrackName", radio, "");
    title.titles = {"City Lights", "Open Road", "Night Drive"};
    OnClick(MakeButton(scene, "PreviousTrack", radio, "Prev"), player, &MuseicPlayer::PreviousTrack);
    OnClick(MakeButton(scene, "PlayPause", radio, "Play/Pause"), player, &MuseicPlayer::PlayPauseToggle);
    OnClick(MakeButton(scene, "NextTrack", radio, "Next"), player, &MuseicPlayer::NextTrack);
    SetActiveOnClick(MakeButton(scene, "RadioClose", radio, "Close"), radio, false);
    Ref<SceneObject> playerObject(radioPlayer);
    OnClick(MakeButton(scene, "Radio", canvas, "Radio"), radio, [playerObject](SceneObject& r) {
        r.SetActive(!r.activeSelf());
        if (playerObject) playerObject->SetActive(true);  // silent until first opened, then plays on
    });
}

// One scene per choice.
void EnvironmentPanel(SceneBuilder& scene, SceneObject& canvas) {
    auto& panel = scene.Object("EnvironmentPanel", canvas).Inactive();
    Label(scene, "Title", panel, "Choose the weather or the time of day");
    auto& selection = panel.Add<SceneSelection>();
    selection.clearWeather = MakeToggle(scene, "ClearWeather", panel, "Clear weather");
    selection.rainy = MakeToggle(scene, "Rainy", panel, "Rainy");
    selection.cloudy = MakeToggle(scene, "Cloudy", panel, "Cloudy");
    selection.morning = MakeToggle(scene, "Morning", panel, "Morning");
    selection.afternoon = MakeToggle(scene, "Afternoon", panel, "Afternoon");
    selection.startButton = MakeButton(scene, "StartDrive", panel, "Drive");
    // The menu's panel animator opens and closes it, as it does the settings (AddMenuSettings).
    MakeButton(scene, "Close", panel, "Close");
    MakeButton(scene, "Environment", canvas, "Environment");
}

// The city, switched inside: a time of day and a weather.
void CityPanel(SceneBuilder& scene, SceneObject& canvas) {
    auto& panel = scene.Object("CityPanel", canvas).Inactive();
    Label(scene, "Title", panel, "The city: time of day and weather");
    auto& selector = panel.Add<WeatherSelector>();
    selector.availableWeatherNames.assign(std::begin(kCityWeathers), std::end(kCityWeathers));
    selector.morningToggle = MakeToggle(scene, "MorningToggle", panel, "Morning");
    selector.afternoonToggle = MakeToggle(scene, "AfternoonToggle", panel, "Afternoon");
    for (int i = 0; i < static_cast<int>(std::size(kCityWeathers)); ++i)
        OnClick(MakeButton(scene, "Weather" + std::to_string(i), panel, kCityWeathers[i]), selector,
                [i](WeatherSelector& w) { w.SelectWeather(i); });
    OnClick(MakeButton(scene, "StartCity", panel, "Drive"), selector, &WeatherSelector::StartGame);
    SetActiveOnClick(MakeButton(scene, "Close", panel, "Close"), panel, false);
    SetActiveOnClick(MakeButton(scene, "City", canvas, "City: time & weather"), panel, true);
}

}  // namespace

void AddMenuPanels(SceneBuilder& scene, SceneObject& canvas) {
    StartPanel(scene, canvas);
    Music(scene, canvas);
    EnvironmentPanel(scene, canvas);
    CityPanel(scene, canvas);
    NoInternetNotice(scene, canvas);
}

}  // namespace carpark
