// What the headless run prints, one event a line: its saving, the saved entries, the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <unistd.h>

#include "app/prefs_command.h"
#include "app/runner.h"
#include "content/game.h"
#include "platform/core/engine.h"
#include "platform/store/settings_store.h"
#include "platform/ui/text_label.h"
#include "tests/app/carpark_binary.h"
#include "tests/support/game_play.h"
#include "tests/platform/store/store_test_dir.h"

namespace carpark {
namespace {

using RunStoreTest = SettingsStoreFileTest;

TEST_F(RunStoreTest, AFailedSaveAtTheEndOfARunIsAnErrorLineAndExitCodeOne) {
    auto store = SettingsStore::OpenOrRecover(path, nullptr);
    // The store has to own the file before the other writer arrives; otherwise the failure would
    // come from opening and not from the save at the end.
    ASSERT_TRUE(store->Durable());
    store->SetInt("TotalMoney", 1000000);
    std::ostringstream out;
    int code = 0;
    {
        // The other writer lives for the whole run and is released at the end of this block, so
        // the final check can read the file again. The engine is declared after it and is
        // therefore destroyed first.
        ForeignWriter other(path);
        Engine engine;
        engine.SetPrefs(store.get());
        RegisterGame(engine);
        RunOptions options;
        options.seconds = 0.1;
        code = RunHeadless(engine, options, {}, out);
    }
    EXPECT_EQ(code, 1) << out.str();
    auto lines = OutputLines(out.str());
    ASSERT_FALSE(lines.empty());
    // The error has to be the last line printed, and it lists the keys that were lost after "not
    // saved: ".
    EXPECT_NE(
        lines.back().find(" error Saving settings to \"" + path + "\" failed (begin: database is locked); not saved: "),
        std::string::npos)
        << lines.back();
    EXPECT_NE(lines.back().find("\"TotalMoney\""), std::string::npos) << lines.back();
    // The default of -1 comes back, so the key is absent: neither the run nor the later release of
    // the lock wrote the 1000000.
    EXPECT_EQ(Reopen()->GetInt("TotalMoney", -1), -1);
}

TEST_F(RunStoreTest, TheRunsPrefsAndPrefsListPrintAnEntryAlikeOnOneLine) {
    auto store = SettingsStore::OpenOrRecover(path, nullptr);
    store->SetString("Note", "two\nlines \"quoted\"");
    store->SetFloat("ReflectionIntensity", 0.3f);
    std::vector<std::string> shown;
    {
        PlayOptions options;
        options.scene = "Boot";
        options.store = store.get();
        GamePlay play("prefs\n", options);
        auto blocks = Blocks(play.out, " prefs");
        ASSERT_EQ(blocks.size(), 1u) << play.out;
        // The run indents each entry by two blanks and prefs list does not, so the indent is cut
        // before comparing. A line shorter than two characters would make substr throw.
        for (const std::string& line : blocks[0]) shown.push_back(line.substr(2));
    }
    // Nothing here calls Save, so the listing below also requires that the entries have reached
    // the file by the time the store is closed.
    store.reset();
    std::ostringstream out, err;
    ASSERT_EQ(RunPrefsCommand({"list"}, path, out, err), 0) << err.str();
    EXPECT_EQ(shown, OutputLines(out.str()));
    // Two empty or equally wrong lists would also compare equal; this pins the text of one entry
    // that needs escaping.
    EXPECT_NE(std::find(shown.begin(), shown.end(), R"("Note" string "two\nlines \"quoted\"")"), shown.end());
}

TEST(RunOutput, ADumpShowsALabelOfSeveralLinesOnOneLine) {
    PlayOptions options;
    options.scene = "Labels";
    // The hook registers the scene before the run looks it up by the name given in the options.
    options.before = [](Engine& e) {
        e.scenes().Register("Labels",
                            [](SceneBuilder& s) { s.Object("Note").Add<TextLabel>().text = "two\nlines \"quoted\""; });
    };
    GamePlay play("dump\n", options);
    EXPECT_NE(play.out.find("\n  Note tag=Untagged active pos=(0.00,0.00,0.00) text=\"two\\nlines \\\"quoted\\\"\"\n"),
              std::string::npos)
        << play.out;
}

TEST_F(RunStoreTest, ASecondGameOnAHeldStoreWarnsFirstAndRunsInMemory) {
    auto game = SettingsStore::OpenOrRecover(path, nullptr);
    game->SetInt("TotalMoney", 5);
    ASSERT_TRUE(game->Save());
    const std::string holder = "carpark_tests (pid " + std::to_string(getpid()) + ")";
    const std::string prefs = " --prefs " + path;

    std::string out;
    EXPECT_EQ(RunCarpark("run --scene Boot --seconds 0.1" + prefs, &out), 0) << out;
    // The warning has to come ahead of every other line, at time 0.000. Using at(0) turns empty
    // output into a failed test and not undefined behaviour.
    EXPECT_EQ(OutputLines(out).at(0), "0.000 error Settings file \"" + path + "\" is in use by " + holder +
                                          "; settings will not be saved this run");

    // A game goes on in memory and exits 0, but a command whose whole purpose is the write has to
    // fail.
    EXPECT_EQ(RunCarpark("prefs set TotalMoney int 9" + prefs, &out), 1);
    EXPECT_EQ(out, "prefs: Settings file \"" + path + "\" is in use by " + holder + "\n");
    EXPECT_EQ(RunCarpark("prefs get TotalMoney" + prefs, &out), 0);
    EXPECT_EQ(out, "5\n");
    game.reset();
    EXPECT_EQ(Reopen()->GetInt("TotalMoney"), 5);
}

TEST_F(RunStoreTest, ARunOnAStoreItCouldNotWriteEndsAsAFailedSaveWhenItChangedSomething) {
    enum class Hold { AnotherGame, AnotherProgramsWrite, NoFolder };
    struct Case {
        const char* name;
        Hold hold;
        std::string why;  // what the first line says of the file
    };
    // The parent of this path is a regular file in the last case, so no folder can be made there.
    const std::string underAFile = dir + "/file/settings.db";
    const std::vector<Case> cases = {
        {"held by another game", Hold::AnotherGame,
         "is in use by carpark_tests (pid " + std::to_string(getpid()) + ")"},
        {"in the middle of another program's write", Hold::AnotherProgramsWrite,
         "cannot be written (database is locked)"},
        {"under a file", Hold::NoFolder,
         "cannot be written (cannot make its lock file \"" + underAFile + ".lock\": Not a directory)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder holding one freshly made store, so the locks of
        // the first two cases apply to a file that exists and is valid.
        fs::remove_all(dir);
        fs::create_directories(dir);
        SettingsStore::OpenOrRecover(path, nullptr).reset();
        // Both holders are declared outside the switch so that they keep their grip during both
        // runs below; the case that needs neither leaves them null.
        std::unique_ptr<SettingsStore> game;
        std::unique_ptr<ForeignWriter> other;
        std::string store = path;
        switch (c.hold) {
            case Hold::AnotherGame: game = SettingsStore::OpenOrRecover(path, nullptr); break;
            case Hold::AnotherProgramsWrite: other = std::make_unique<ForeignWriter>(path); break;
            case Hold::NoFolder:
                WriteBytes(dir + "/file", "");
                store = underAFile;
                break;
        }
        const std::string named = "Settings file \"" + store + "\" " + c.why;

        std::string out;
        // A run that changed nothing loses nothing, so it exits 0 even though its store cannot be
        // written. The same store with one changed key exits 1 further down.
        EXPECT_EQ(RunCarpark("run --scene MainMenu --seconds 0.5 --prefs " + store, &out), 0) << "nothing changed\n"
                                                                                              << out;
        EXPECT_EQ(OutputLines(out).at(0), "0.000 error " + named + "; settings will not be saved this run");

        const std::string script = dir + "/guest.txt";
        WriteBytes(script, "click GuestLogin\nwait 0.5\n");
        EXPECT_EQ(RunCarpark("run --scene MainMenu --script " + script + " --prefs " + store, &out), 1) << out;
        auto lines = OutputLines(out);
        ASSERT_FALSE(lines.empty());
        // Cutting at the first blank drops the time stamp, which depends on how long the script
        // ran. The rest must match in full, so GuestLoggedIn has to be the only key reported.
        EXPECT_EQ(lines.back().substr(lines.back().find(' ')), " error " + named + "; not saved: \"GuestLoggedIn\"");
        // The holders have to let go before the file is opened again for the last check.
        game.reset();
        other.reset();
        EXPECT_FALSE(Reopen()->HasKey("GuestLoggedIn"));
    }
}

}  // namespace
}  // namespace carpark
