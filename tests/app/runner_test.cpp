#include "app/runner.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/app/game_play.h"

namespace carpark {
namespace {

std::string RunGame(const std::string& scene, const std::string& script, std::optional<double> seconds = {}) {
    PlayOptions o;
    o.scene = scene;
    o.seconds = seconds;
    return GamePlay(script, o).out;
}

TEST(Runner, BootLogsTheQualityOnceAndOpensTheMenuAfterTwoSeconds) {
    std::string out = RunGame("Boot", "", 3.0);
    EXPECT_EQ(out.find("0.000 scene Boot\n"), 0u);
    double quality = TimeOf(out, "info Graphics quality set to LOW");
    double menu = TimeOf(out, "scene MenuScene");
    ASSERT_GE(quality, 0);
    EXPECT_NEAR(menu - quality, 2.0, 0.02);
    EXPECT_EQ(out.find("Graphics quality set to LOW"), out.rfind("Graphics quality set to LOW"));
}

TEST(Runner, MenuButtonsReachTheirScenes) {
    std::string garage = RunGame("MenuScene", "wait 0.5\nclick Garage\nwait 2\n");
    double clicked = 0.5;
    double arrived = TimeOf(garage, "scene Garage");
    ASSERT_GT(arrived, 0) << garage;
    EXPECT_GE(arrived - clicked, 1.0);

    std::string intro = RunGame("Intro", "wait 0.5\nclick StartButton\nframes 3\n");
    EXPECT_NEAR(TimeOf(intro, "scene MainMenu"), 0.5, 0.05) << intro;

    std::string missing = RunGame("MenuScene", "click Nowhere\n");
    EXPECT_NE(missing.find("runner no active, interactable button named \"Nowhere\""), std::string::npos);
}

TEST(Runner, PlayLoadsTheGarageBehindALoadingVideo) {
    std::string out = RunGame("MenuScene", "click Play\nwait 8\n");
    double video = TimeOf(out, "info Loading video: ");
    double garage = TimeOf(out, "scene Garage");
    ASSERT_GE(video, 0) << out;
    EXPECT_GT(garage - video, 2.9) << out;  // the clips last 3 and 4 seconds
}

TEST(Runner, FlaggedPlayCarriesTheAdvancedChoice) {
    std::string out = RunGame("MenuScene", "toggle AdvancedToggle on\nclick AdvancedPlay\nframes 3\ndump\n");
    EXPECT_NE(out.find("scene Day_Scene"), std::string::npos);
    EXPECT_NE(out.find("AdvancedOptions tag=Untagged active"), std::string::npos) << out;
    EXPECT_NE(out.find("StandardOptions tag=Untagged inactive"), std::string::npos);
}

TEST(Runner, ScriptErrorsNameTheLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    for (Case c : {Case{"wait 1\nfly away\n", "line 2: unknown command 'fly'"},
                   Case{"key NoSuchKey\n", "line 1: unknown key 'NoSuchKey'"},
                   Case{"# note\nwait -1\n", "line 2: wait takes seconds >= 0"},
                   Case{"toggle A maybe\n", "line 1: toggle takes on or off"},
                   Case{"frames\n", "line 1: wrong number of arguments for 'frames'"},
                   Case{"place Car 1 2\n", "line 1: place takes X Y Z [YAW] or at NAME"},
                   Case{"wait 1\nplace Car 1 two 3\n", "line 2: place takes numbers for X Y Z [YAW]"},
                   Case{"place Car at A B\n", "line 1: place SELECTOR at NAME takes one name"},
                   Case{"place tag: 1 2 3\n", "line 1: place needs a tag after tag:"},
                   Case{"place Car\n", "line 1: wrong number of arguments for 'place'"}}) {
        std::vector<ScriptCommand> commands;
        std::string error;
        EXPECT_FALSE(ParseScript(c.script, &commands, &error));
        EXPECT_EQ(error, c.message);
    }
}

// The executable, end to end: exit codes, and saved keys surviving a restart.
struct Binary : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("carpark-runner-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    int Run(const std::string& args, std::string* out = nullptr) {
        std::string cmd = std::string(CARPARK_BIN) + " " + args + " 2>&1";
        FILE* p = ::popen(cmd.c_str(), "r");
        std::string text;
        char buf[4096];
        while (size_t n = std::fread(buf, 1, sizeof buf, p)) text.append(buf, n);
        int status = ::pclose(p);
        if (out) *out = text;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(Binary, BadScriptExitsTwoAndSavedKeysSurviveARestart) {
    std::string prefs = "--prefs " + (dir / "settings.db").string();
    {
        std::ofstream(dir / "bad.txt") << "wait 1\nbogus\n";
    }
    std::string out;
    EXPECT_EQ(Run("run --script " + (dir / "bad.txt").string() + " " + prefs, &out), 2);
    EXPECT_NE(out.find("line 2"), std::string::npos);

    EXPECT_EQ(Run("prefs set TotalMoney int 2000 " + prefs), 0);
    {
        std::ofstream(dir / "show.txt") << "prefs\n";
    }
    EXPECT_EQ(Run("run --scene Boot --script " + (dir / "show.txt").string() + " " + prefs, &out), 0);
    EXPECT_NE(out.find("  \"TotalMoney\" int 2000"), std::string::npos) << out;
}

TEST_F(Binary, AForeignStoreIsSetAsideAndReported) {
    {
        std::ofstream(dir / "settings.db") << "this is not a settings store";
    }
    std::string out;
    EXPECT_EQ(Run("prefs list --prefs " + (dir / "settings.db").string(), &out), 1);
    EXPECT_EQ(Run("run --scene Boot --seconds 0.1 --prefs " + (dir / "settings.db").string(), &out), 0);
    EXPECT_NE(out.find(" error "), std::string::npos) << out;
    int asides = 0;
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind("settings.db.corrupt-", 0) == 0) {
            ++asides;
            std::ifstream in(e.path());
            std::string bytes((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(bytes, "this is not a settings store");
        }
    EXPECT_EQ(asides, 1);
}

}  // namespace
}  // namespace carpark
