/*
 * Tests the headless runner at three depths: the script parser alone, whole runs inside the test
 * process, and the built executable. In-process runs feed a script to the engine and then examine
 * the printed lines or the engine's state. The executable tests write their files to a folder of
 * their own and check exit codes, messages and what survives from one process to the next.
 * Scripts, quoting and number ranges are checked at their edges, since a replay has to give back
 * exactly what was recorded.
 */
#include "app/runner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/text/text_quote.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "tests/app/carpark_binary.h"
#include "tests/support/game_play.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

// Only the text outlives the call; the engine is destroyed on return. Tests that look at engine
// state build a GamePlay themselves.
std::string RunGame(const std::string& scene, const std::string& script, std::optional<double> seconds = {}) {
    PlayOptions o;
    o.scene = scene;
    o.seconds = seconds;
    return GamePlay(script, o).out;
}

TEST(Runner, BootLogsTheQualityOnceAndOpensTheMenuAfterTwoSeconds) {
    std::string out = RunGame("Boot", "", 3.0);
    // Position 0 means nothing may be printed ahead of the first scene line.
    EXPECT_EQ(out.find("0.000 scene Boot\n"), 0u);
    double quality = TimeOf(out, "info Graphics quality set to LOW");
    double menu = TimeOf(out, "scene MenuScene");
    // TimeOf gives a negative number when the text is not found, so this also proves that the line
    // exists.
    ASSERT_GE(quality, 0);
    EXPECT_NEAR(menu - quality, 2.0, 0.02);
    // The first and last occurrence are the same one, so the line was printed once.
    EXPECT_EQ(out.find("Graphics quality set to LOW"), out.rfind("Graphics quality set to LOW"));
}

TEST(Runner, MenuButtonsReachTheirScenes) {
    std::string garage = RunGame("MenuScene", "wait 0.5\nclick Garage\nwait 2\n");
    double clicked = 0.5;
    double arrived = TimeOf(garage, "scene Garage");
    ASSERT_GT(arrived, 0) << garage;
    // The garage opens behind a delay: clicked at 0.5, it may not arrive before 1.5. The intro's
    // button below has no such delay and must switch within 0.05 seconds.
    EXPECT_GE(arrived - clicked, 1.0);

    std::string intro = RunGame("Intro", "wait 0.5\nclick StartButton\nframes 3\n");
    EXPECT_NEAR(TimeOf(intro, "scene MainMenu"), 0.5, 0.05) << intro;

    // An unknown button is not a script error. The script parses, and the miss is reported when
    // the click is carried out.
    std::string missing = RunGame("MenuScene", "click Nowhere\n");
    EXPECT_NE(missing.find("runner no active, interactable button named \"Nowhere\""), std::string::npos);
}

TEST(Runner, PlayLoadsTheGarageBehindALoadingVideo) {
    // Eight seconds leave room for the longer clip as well, so the result does not depend on which
    // one is picked.
    std::string out = RunGame("MenuScene", "click Play\nwait 8\n");
    double video = TimeOf(out, "info Loading video: ");
    double garage = TimeOf(out, "scene Garage");
    ASSERT_GE(video, 0) << out;
    EXPECT_GT(garage - video, 2.9) << out;  // the clips last 3 and 4 seconds
}

TEST(Runner, FlaggedPlayCarriesTheAdvancedChoice) {
    // The toggle is set in the menu but read in the next scene, so the dump shows that the choice
    // survived the scene change.
    std::string out = RunGame("MenuScene", "toggle AdvancedToggle on\nclick AdvancedPlay\nframes 3\ndump\n");
    EXPECT_NE(out.find("scene Day_Scene"), std::string::npos);
    EXPECT_NE(out.find("AdvancedOptions tag=Untagged active"), std::string::npos) << out;
    EXPECT_NE(out.find("StandardOptions tag=Untagged inactive"), std::string::npos);
}

// Gives an empty string for zero or a negative count, since the count is tested before it is
// lowered.
std::string Repeat(const std::string& text, int times) {
    std::string out;
    while (times-- > 0) out += text;
    return out;
}

TEST(Runner, ScriptErrorsNameTheLineAndEchoLittle) {
    // Five times the length that an error message echoes, so the cut after 40 characters is
    // certain to show.
    const std::string longWord(200, 'x');
    struct Case {
        std::string script, message;
    };
    for (const Case& c : {
             // The echo limit counts characters as shown. Thirty bytes of 0x01 are cut to ten,
             // because each shows as the four characters \x01. Fifty é are cut to forty, although
             // those take 80 bytes, so no character or escape is split.
             Case{"wait 1\nfly away\n", "line 2: unknown command 'fly'"},
             Case{"key NoSuchKey\n", "line 1: unknown key 'NoSuchKey'"},
             Case{"# note\nwait -1\n", "line 2: wait takes seconds from 0 to 1000000, not '-1'"},
             Case{"wait nan\n", "line 1: wait takes seconds from 0 to 1000000, not 'nan'"},
             Case{"wait 1e999\n", "line 1: wait takes seconds from 0 to 1000000, not '1e999'"},
             // Waits that would never end.
             Case{"wait 1e39\n", "line 1: wait takes seconds from 0 to 1000000, not '1e39'"},
             Case{"wait 1000000.5\n", "line 1: wait takes seconds from 0 to 1000000, not '1000000.5'"},
             Case{"frames 9223372036854775807\n",
                  "line 1: frames takes a count from 0 to 100000000, not '9223372036854775807'"},
             Case{"frames 100000001\n", "line 1: frames takes a count from 0 to 100000000, not '100000001'"},
             Case{"frames 2.5\n", "line 1: frames takes a count from 0 to 100000000, not '2.5'"},
             // Double quotes: closed, followed by a blank, with QuoteText's escapes only; '#' in
             // them is text, so a comment does not close them either.
             Case{"axis \"Mouse X -54\n", "line 1: axis: the double quotes are not closed"},
             Case{"axis \"Mouse X\"-54\n", "line 1: axis: the closing double quote is followed by '-54'"},
             Case{"axis \"Mouse\\X\" 1\n",
                  "line 1: axis: \\X is not an escape (\\\" \\\\ \\n \\r \\t \\b \\f \\xHH \\uHHHH are)"},
             Case{"type Field \"a # b\n", "line 1: type: the double quotes are not closed"},
             Case{"type Field \"a\" b\n", "line 1: usage: type NAME TEXT"},
             Case{"axis \"Mouse X\" # -54\n", "line 1: usage: axis NAME VALUE"},
             Case{"toggle A maybe\n", "line 1: toggle takes on or off, not 'maybe'"},
             Case{"network wifi\n", "line 1: network takes none, carrier or lan, not 'wifi'"},
             Case{"slider S 1e39\n", "line 1: slider takes a finite 32-bit number, not '1e39'"},
             Case{"slider S -nan\n", "line 1: slider takes a finite 32-bit number, not '-nan'"},
             Case{"axis Vertical inf\n", "line 1: axis takes a finite 32-bit number, not 'inf'"},
             Case{"frames\n", "line 1: usage: frames N"}, Case{"dump all\n", "line 1: usage: dump"},
             Case{"place Car 1 2\n", "line 1: usage: place SELECTOR X Y Z [YAW] | SELECTOR at NAME"},
             Case{"wait 1\nplace Car 1 two 3\n",
                  "line 2: place takes finite 32-bit numbers for X Y Z [YAW], not 'two'"},
             Case{"place X 1e300 0 0\n", "line 1: place takes finite 32-bit numbers for X Y Z [YAW], not '1e300'"},
             Case{"place X 0 0 0 nan\n", "line 1: place takes finite 32-bit numbers for X Y Z [YAW], not 'nan'"},
             Case{"place Car at A B\n", "line 1: usage: place SELECTOR X Y Z [YAW] | SELECTOR at NAME"},
             Case{"place tag: 1 2 3\n", "line 1: place needs a tag after tag:"},
             Case{"place Car at tag:\n", "line 1: place needs a tag after tag:"},
             Case{"place Car\n", "line 1: usage: place SELECTOR X Y Z [YAW] | SELECTOR at NAME"},
             // Byte-order mark, and every kind of line end.
             Case{"\xEF\xBB\xBF"
                  "fly\n",
                  "line 1: unknown command 'fly'"},
             Case{"wait 1\rwait 1\r\nwait 1\n\nfly", "line 5: unknown command 'fly'"},
             Case{"wait 1\r\rfly\r", "line 3: unknown command 'fly'"},
             // Echoed text is cut, and control bytes show.
             Case{longWord + "\n", "line 1: unknown command '" + longWord.substr(0, 40) + "...'"},
             Case{"key " + longWord + "\n", "line 1: unknown key '" + longWord.substr(0, 40) + "...'"},
             Case{"\x1b[2Jboom\n", "line 1: unknown command '\\x1B[2Jboom'"},
             Case{std::string(30, '\x01'), "line 1: unknown command '" + Repeat("\\x01", 10) + "...'"},
             Case{Repeat("\xC3\xA9", 50), "line 1: unknown command '" + Repeat("\xC3\xA9", 40) + "...'"},
             Case{"\xB1\xB1x", "line 1: unknown command '\\xB1\\xB1x'"},  // not UTF-8
         }) {
        std::vector<ScriptCommand> commands;
        std::string error;
        EXPECT_FALSE(ParseScript(c.script, &commands, &error)) << c.script;
        // The whole message is compared, so an added word or a wrong line number fails too.
        EXPECT_EQ(error, c.message);
    }

    std::vector<ScriptCommand> commands;
    std::string error;
    // A good script with a byte-order mark, all three line ends, a trailing comment, a blank line
    // and no final line end.
    ASSERT_TRUE(ParseScript("\xEF\xBB\xBFwait 1\r\nframes 2\rtype Code two words  # note\n\ndump", &commands, &error))
        << error;
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[2].line, 3);
    EXPECT_EQ(commands[3].line, 5);
}

// A scene of one widget of each kind, recording what reached them.
struct WidgetScene {
    bool clicked = false, wordsClicked = false;
    std::string ended;

    // The hook and the listeners keep a pointer to this object, so it has to outlive the run and
    // must not be copied or moved in between. The tests declare it ahead of their GamePlay, which
    // is then destroyed first.
    PlayOptions Options() {
        PlayOptions o;
        o.scene = "Widgets";
        o.before = [this](Engine& e) {
            e.scenes().Register("Widgets", [this](SceneBuilder& scene) {
                auto& canvas = scene.Object("Canvas");
                scene.Object("Toggle", &canvas).Add<Toggle>();
                scene.Object("Slider", &canvas).Add<Slider>();
                // Records the text handed over when editing ends, so a test sees what the listener
                // received and not what the field shows.
                scene.Object("Field", &canvas).Add<InputField>().onEndEdit.AddListener([this](const std::string& text) {
                    ended = text;
                });
                scene.Object("Button", &canvas).Add<Button>().onClick.AddListener([this] { clicked = true; });
                scene.Object("Two Words", &canvas).Add<Button>().onClick.AddListener([this] { wordsClicked = true; });
            });
        };
        return o;
    }
};

TEST(Runner, InputOnTheLastLineLandsBeforeTheRunEnds) {
    struct Case {
        const char* script;
        std::function<bool(Engine&, const WidgetScene&)> landed;
    };
    // The floats 0.25 and 0.5 are exact in binary, so comparing them with == is sound.
    for (const Case& c : {
             Case{"toggle Toggle on", [](Engine&e, auto&) { return e.FindFirst<Toggle>()->isOn(); }},
             Case{"slider Slider 0.25", [](Engine&e, auto&) { return e.FindFirst<Slider>()->value() == 0.25f; }},
             Case{"type Field hello there", [](Engine&, auto&w) { return w.ended == "hello there"; }},
             Case{"click Button", [](Engine&, auto&w) { return w.clicked; }},
             Case{"key Space", [](Engine&e, auto&) { return e.input.GetKeyDown(Key::Space); }},
             Case{"axis Vertical 0.5", [](Engine&e, auto&) { return e.input.GetAxis("Vertical") == 0.5f; }},
         }) {
        WidgetScene widgets;
        // The command under test is the very last line, with no wait after it. Its effect shows
        // only if the runner adds a frame before it stops.
        GamePlay run(std::string("frames 1\n") + c.script + "\n", widgets.Options());
        EXPECT_TRUE(c.landed(run.engine, widgets)) << c.script << "\n" << run.out;
        // Exactly one frame more than the script's own: the scene's, the one frame, the landing.
        EXPECT_EQ(run.engine.frame(), 3) << c.script;
    }
}

// A name in double quotes holds blanks, a text in them keeps its ends, and '#' is a comment only
// outside them: what the recorder writes comes back as the player gave it.
TEST(Runner, DoubleQuotesHoldBlanksAndCommentMarks) {
    struct Case {
        std::string script;
        std::function<bool(Engine&, const WidgetScene&)> landed;
    };
    // The expected text is captured by value, because the parameter is gone by the time the check
    // is called.
    auto typed = [](std::string text) { return [text](Engine&, const WidgetScene& w) { return w.ended == text; }; };
    for (const Case& c : {
             Case{R"(type Field "WELCOME#1")", typed("WELCOME#1")},
             Case{R"(type Field "  say \"hi\" \\ # "  # a comment)", typed("  say \"hi\" \\ # ")},
             Case{R"(type Field "caf\u00E9\tend")", typed("caf\xC3\xA9\tend")},
             Case{R"(type Field caf\u00E9 "x" # note)", typed("caf\\u00E9 \"x\"")},  // unquoted: as written
             Case{"type Field a#b", typed("a")},
             Case{R"(type "Field" "x")", typed("x")},
             Case{R"(axis "Mouse X" -54)", [](Engine&e, auto&) { return e.input.GetAxis("Mouse X") == -54.0f; }},
             Case{R"(axis "Mouse Y" 2.5 # up)", [](Engine&e, auto&) { return e.input.GetAxis("Mouse Y") == 2.5f; }},
             Case{R"(click "Two Words")", [](Engine&, auto&w) { return w.wordsClicked && !w.clicked; }},
             Case{R"(toggle "Toggle" on)", [](Engine&e, auto&) { return e.FindFirst<Toggle>()->isOn(); }},
         }) {
        WidgetScene widgets;
        GamePlay run(c.script + "\n", widgets.Options());
        EXPECT_TRUE(c.landed(run.engine, widgets)) << c.script << "\n" << run.out;
    }
    // Every text the window's recorder may write.
    const std::string texts[] = {"  WELCOME#1 ", "say \"hi\" \\", "tab\tline\nend\r", std::string("nul\0", 4),
                                 "\x80\xC3"};
    // Quoting and then parsing has to return the same bytes. The explicit length of 4 keeps the
    // zero byte in the string, and the last text is not valid UTF-8, so neither may be dropped or
    // replaced on the way.
    for (const std::string& text : texts) {
        WidgetScene widgets;
        GamePlay run("type " + QuoteWord("Field") + " " + QuoteText(text) + "\n", widgets.Options());
        EXPECT_EQ(widgets.ended, text) << QuoteText(text);
    }
}

TEST(Runner, FramesLastOneOverFpsDownToAThirdOfASecond) {
    PlayOptions o;
    o.scene = "Boot";
    o.fps = RunOptions::kMinFps;
    GamePlay run("frames 3\nprefs\n", o);
    // At the lowest rate, 3 frames a second, the scene's own frame and the three from the script
    // make 4 × 1/3 = 1.333 seconds. A shorter cap on the frame length would print an earlier time.
    EXPECT_NE(run.out.find("\n1.333 prefs\n"), std::string::npos) << run.out;
}

TEST(Runner, TheEngineGoesOnAfterTheRunWithoutItsOutput) {
    GamePlay run("frames 1\n", PlayOptions{});  // the run's output stream is gone after this
    // A scene change is something the run prints, so a log hook left behind would now write to a
    // stream that no longer exists.
    run.engine.LoadScene("MenuScene");
    run.engine.Frame(kDt);
    EXPECT_EQ(run.engine.ActiveSceneName(), "MenuScene");
}

// The executable, end to end: exit codes, and saved keys surviving a restart.
struct Binary : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        // The pid and the test's name keep tests that run at the same time apart. The folder is
        // removed first because a process with the same pid may have left one behind.
        dir = std::filesystem::temp_directory_path() /
              ("carpark-runner-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(Binary, BadScriptExitsTwoAndSavedKeysSurviveARestart) {
    std::string prefs = "--prefs " + (dir / "settings.db").string();
    { std::ofstream(dir / "bad.txt") << "wait 1\nbogus\n"; }
    std::string out;
    // A script error ends the program with 2, the same code as a bad command line.
    EXPECT_EQ(RunCarpark("run --script " + (dir / "bad.txt").string() + " " + prefs, &out), 2);
    EXPECT_NE(out.find("line 2"), std::string::npos);

    // One process writes the key and another one reads it, so the value can only have travelled
    // through the file.
    EXPECT_EQ(RunCarpark("prefs set TotalMoney int 2000 " + prefs), 0);
    { std::ofstream(dir / "show.txt") << "prefs\n"; }
    EXPECT_EQ(RunCarpark("run --scene Boot --script " + (dir / "show.txt").string() + " " + prefs, &out), 0);
    EXPECT_NE(out.find("  \"TotalMoney\" int 2000"), std::string::npos) << out;
}

TEST_F(Binary, BadCommandLinesExitTwoAndSayWhy) {
    // Starts with a blank so that it can be added straight to any command.
    const std::string prefs = " --prefs " + (dir / "settings.db").string();
    { std::ofstream(dir / "far.txt") << "place X 1e300 0 0\n"; }
    // The message need only be part of the output, so some rows hold just its beginning.
    struct Case {
        std::string args, message;
    };
    for (const Case& c : {
             // The ranges are tested one step outside their ends: 1000001 seconds, 2 and 1001
             // frames a second, and seed 4294967296, one above the largest 32-bit unsigned number.
             // The pair of single quotes is removed by the shell and leaves an empty argument.
             Case{"run --seconds nan" + prefs, "--seconds takes a number from 0 to 1000000, not 'nan'"},
             Case{"run --seconds -nan" + prefs, "--seconds takes a number from 0 to 1000000, not '-nan'"},
             Case{"run --seconds inf" + prefs, "--seconds takes a number from 0 to 1000000, not 'inf'"},
             Case{"run --seconds -1" + prefs, "--seconds takes a number from 0 to 1000000, not '-1'"},
             Case{"run --seconds 1000001" + prefs, "--seconds takes a number from 0 to 1000000, not '1000001'"},
             Case{"run --fps 2" + prefs, "--fps takes a whole number from 3 to 1000"},
             Case{"run --fps 1001" + prefs, "--fps takes a whole number from 3 to 1000"},
             Case{"run --seed -1" + prefs, "--seed takes a whole number from 0 to 4294967295, not '-1'"},
             Case{"run --seed 4294967296" + prefs, "--seed takes a whole number"},
             Case{"run --prefs ''", "--prefs takes a path"},
             Case{"run" + prefs + prefs, "--prefs given twice"},
             Case{"run --script ''" + prefs, "--script takes a file"},
             Case{"run --script " + dir.string() + prefs, "cannot read script " + dir.string() + ": it is a folder"},
             Case{"run --script " + (dir / "none.txt").string() + prefs, "No such file or directory"},
             Case{"run --script " + (dir / "far.txt").string() + prefs, "line 1: place takes finite 32-bit numbers"},
             Case{"run --seconds 1 --bogus" + prefs, "unknown option '--bogus'"},
             Case{"run --seconds" + prefs, "missing value for --seconds"},
             Case{"prefs set K float nan" + prefs, "\"nan\" is not a finite 32-bit float"},
             Case{"prefs set K float 1e39" + prefs, "\"1e39\" is not a finite 32-bit float"},
         }) {
        std::string out;
        EXPECT_EQ(RunCarpark(c.args, &out), 2) << c.args << "\n" << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.args << "\n" << out;
    }
    // Nearly all rows name this store, so it also shows that arguments and script are checked
    // before a store is created.
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.db"));
}

// A script is read up to 16 MiB and no further: an endless one is refused, not held.
TEST_F(Binary, AScriptLongerThan16MiBIsRefusedOnceThatMuchIsRead) {
    constexpr size_t kLimit = size_t{16} << 20;
    // Builds a script of exactly the given size that holds nothing but comments, so its length is
    // the only thing that can be refused. Each line is 2 + 61 + 1 = 64 bytes, and the limit of
    // 16777216 bytes is 262144 whole lines. One byte more adds a lone '#', which is still a
    // comment.
    auto comments = [&](const char* name, size_t bytes) {
        std::string line = "# " + std::string(61, 'x') + "\n";
        std::string text;
        while (text.size() + line.size() <= bytes) text += line;
        text += std::string(bytes - text.size(), '#');
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    };
    const std::string prefs = " --prefs " + (dir / "settings.db").string();
    std::string out;
    EXPECT_EQ(RunCarpark("run --script " + comments("limit.txt", kLimit) + prefs, &out), 0) << out;
    const std::string refused = ": it is longer than 16 MiB";
    // The second source never ends, so the command can return only if reading stops at the limit.
    for (const std::string& script : {comments("over.txt", kLimit + 1), std::string("/dev/zero")}) {
        EXPECT_EQ(RunCarpark("run --script " + script + prefs, &out), 2) << script;
        EXPECT_NE(out.find("cannot read script " + script + refused), std::string::npos) << out;
    }
    // A script named - is read from standard input; the limit holds there too, and the message
    // uses the name as given.
    EXPECT_EQ(RunCarpark("run --script -" + prefs + " < /dev/zero", &out), 2);
    EXPECT_NE(out.find("cannot read script -" + refused), std::string::npos) << out;
}

// The whole road, from the garage through purchase to a drive with contacts: a replay of the
// same script prints the same bytes.
TEST_F(Binary, TwoRunsOfOneScriptPrintTheSameBytes) {
    {
        std::ofstream(dir / "road.txt") << R"(frames 2
click Next
wait 1
click WatchAd
wait 6
click Buy
frames 1
click Select
wait 2
prefs
wait 3
axis Vertical 1
wait 2
axis Horizontal -0.5
wait 1
axis Vertical 0
axis Horizontal 0
dump
place tag:Player at Cone3
wait 1
place tag:Player 0 0.1 -24 0
wait 1
dump
prefs
)";
    }
    std::string first, second;
    // The seed is fixed, so that chance cannot make the two outputs differ.
    const std::string args = "run --scene Garage --seed 5 --script " + (dir / "road.txt").string();
    // Each run gets a fresh store. With a shared one, the second run would start with the car
    // already bought and print something else.
    ASSERT_EQ(RunCarpark(args + " --prefs " + (dir / "a.db").string(), &first), 0) << first;
    ASSERT_EQ(RunCarpark(args + " --prefs " + (dir / "b.db").string(), &second), 0) << second;
    // Equal output alone would also pass if both runs had stalled at the same place, which is why
    // the milestones are checked afterwards.
    EXPECT_EQ(first, second);
    // The run went the whole road: bought, drove, touched a cone.
    EXPECT_NE(first.find("  \"Car1\" int 3\n"), std::string::npos) << first;
    EXPECT_NE(first.find(" scene Day_Scene\n"), std::string::npos);
    EXPECT_NE(first.find("  \"TotalCollisions\" int "), std::string::npos) << first;
}

TEST_F(Binary, AForeignStoreIsSetAsideAndReported) {
    { std::ofstream(dir / "settings.db") << "this is not a settings store"; }
    std::string out;
    // This has to come before the run: the command only reports the foreign file and leaves it in
    // place, while the run moves it aside and starts with a new store.
    EXPECT_EQ(RunCarpark("prefs list --prefs " + (dir / "settings.db").string(), &out), 1);
    EXPECT_EQ(RunCarpark("run --scene Boot --seconds 0.1 --prefs " + (dir / "settings.db").string(), &out), 0);
    EXPECT_NE(out.find(" error "), std::string::npos) << out;
    // Counts the names that begin with the set-aside prefix; rfind with position 0 matches only at
    // the start.
    int asides = 0;
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind("settings.db.corrupt-", 0) == 0) {
            ++asides;
            std::ifstream in(e.path());
            std::string bytes((std::istreambuf_iterator<char>(in)), {});
            // The foreign bytes must survive unchanged under the new name.
            EXPECT_EQ(bytes, "this is not a settings store");
        }
    // Exactly one copy also shows that prefs list made none of its own.
    EXPECT_EQ(asides, 1);
}

}  // namespace
}  // namespace carpark
