/*
 * Drives the prefs command in-process against the fixture's settings file and checks exit codes,
 * printed text and what is left on disk. All calls go through one helper that captures both
 * streams, so every text check refers to the latest call. The tests pin three exit codes: 0 for
 * success, 1 when the file or key cannot be served, 2 for bad arguments or values. Some checks
 * open the store directly instead, so that a fault shared by the command's writing and reading
 * would still show.
 */
#include "app/prefs_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/store/settings_store.h"
#include "tests/platform/store/store_test_dir.h"

namespace carpark {
namespace {

class PrefsCommandTest : public SettingsStoreFileTest {
protected:
    // Both streams are new on each call and replace the members, so out and err hold only the last
    // run's text. Check them before calling Run again.
    int Run(std::vector<std::string> args) {
        std::ostringstream o, e;
        int code = RunPrefsCommand(args, path, o, e);
        out = o.str();
        err = e.str();
        return code;
    }

    std::string out, err;
};

TEST_F(PrefsCommandTest, SetListGetDeleteClear) {
    ASSERT_EQ(Run({"set", "TotalMoney", "int", "-250"}), 0) << err;
    ASSERT_EQ(Run({"set", "ReflectionIntensity", "float", "0.3"}), 0) << err;
    ASSERT_EQ(Run({"set", "UsedRedeemCodes", "string", "A1,B2"}), 0) << err;
    // The stored value has a real line feed and one backslash; the C++ escapes are gone by the
    // time the command sees it.
    ASSERT_EQ(Run({"set", "Note", "string", "two\nlines \\ here"}), 0) << err;

    ASSERT_EQ(Run({"list"}), 0) << err;
    // Entries come sorted by key, not in the order they were set: "Note" was set last and is
    // listed first. In strings the line feed shows as \n and the backslash is doubled, which keeps
    // each entry on one line.
    EXPECT_EQ(out,
              "\"Note\" string \"two\\nlines \\\\ here\"\n"
              "\"ReflectionIntensity\" float 0.3\n"
              "\"TotalMoney\" int -250\n"
              "\"UsedRedeemCodes\" string \"A1,B2\"\n");

    EXPECT_EQ(Run({"get", "ReflectionIntensity"}), 0);
    EXPECT_EQ(out, "0.3\n");
    EXPECT_EQ(Run({"get", "Note"}), 0);
    EXPECT_EQ(out, "two\nlines \\ here\n");  // get prints the value as it is

    // A set replaces value and type.
    ASSERT_EQ(Run({"set", "TotalMoney", "string", "lots"}), 0);
    EXPECT_EQ(SettingsStore::OpenStrict(path, SettingsStore::Access::Read, nullptr)->GetString("TotalMoney"), "lots");

    EXPECT_EQ(Run({"delete", "Note"}), 0) << err;
    // A missing key is an error that names the key on the error stream. Deleting it a second time
    // fails in the same way.
    EXPECT_EQ(Run({"get", "Note"}), 1);
    EXPECT_NE(err.find("Note"), std::string::npos) << err;
    EXPECT_EQ(Run({"delete", "Note"}), 1);

    EXPECT_EQ(Run({"clear"}), 0) << err;
    // Clearing removes the entries but keeps the file, so list succeeds with no output here.
    // Without the file it would exit 1, as the missing-file test shows.
    EXPECT_EQ(Run({"list"}), 0);
    EXPECT_EQ(out, "");
    EXPECT_TRUE(fs::exists(path));
}

TEST_F(PrefsCommandTest, BadValuesAndUsageExitTwoWithoutTouchingTheFile) {
    // The values sit on the edges of their types: 2147483648 is one above the largest 32-bit int,
    // and 1e60 is far above the largest float, about 3.4e38. The later rows are wrong in shape: a
    // missing value, no command, an unknown one, an extra word, or an empty path.
    const std::vector<std::vector<std::string>> bad = {
        {"set", "K", "int", "12x"},
        {"set", "K", "int", "2147483648"},
        {"set", "K", "int", ""},
        {"set", "K", "float", "abc"},
        {"set", "K", "float", "1e60"},
        {"set", "K", "float", "nan"},
        {"set", "K", "bool", "1"},
        {"set", "K", "int"},
        {},
        {"frobnicate"},
        {"get"},
        {"list", "extra"},
        {"--prefs"},
        {"--prefs", "", "list"},
    };
    for (const auto& args : bad) {
        EXPECT_EQ(Run(args), 2) << testing::PrintToString(args);
        EXPECT_FALSE(err.empty());
    }
    // All rows share one path, so a single set accepted by mistake would have created the file.
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(out.find("usage"), std::string::npos);
}

TEST_F(PrefsCommandTest, AMissingFileIsReportedAndOnlySetCreatesIt) {
    const std::string nested = (fs::path(dir) / "typo" / "settings.db").string();
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"list"}, {"list", "--json"}, {"get", "CarID"}, {"delete", "CarID"}}) {
        EXPECT_EQ(Run(args), 1) << args[0];
        EXPECT_EQ(err, "prefs: no settings file at \"" + path + "\"\n");
        EXPECT_EQ(out, "");
        // Only the first word of each command is passed on. A bare list is complete and fails on
        // the missing file with 1, while get and delete lack their key and stop at usage with 2.
        EXPECT_EQ(Run({"--prefs", nested, args[0]}), args[0] == "list" ? 1 : 2);
    }
    EXPECT_EQ(Run({"clear"}), 0);  // nothing to clear
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(fs::path(dir) / "typo"));

    // --prefs in the arguments wins over the given path, and parent folders are made.
    EXPECT_EQ(Run({"--prefs", nested, "set", "CarID", "int", "2"}), 0) << err;
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(SettingsStore::OpenStrict(nested, SettingsStore::Access::Read, nullptr)->GetInt("CarID"), 2);
    // The store opened in the statement above is already closed, since the temporary pointer dies
    // at its semicolon. The count therefore sees what remains once nobody has the file open.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(dir) / "typo"), fs::directory_iterator()), 1)
        << "the store alone, no lock or log files left behind";
}

TEST_F(PrefsCommandTest, KeysAndStringsThatLookAlikeListApartAndJsonIsOneObject) {
    // The pairs collide when key and value are simply joined: "a b" with "c" and "a" with "b c"
    // both read as a b c. Only quoting shows where the key ends.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"a b", "c"}, {"a", "b c"}, {"x", "1\ny"}, {"x\ny", "1"}, {"q\"", "\""}, {"e", ""}, {"utf", "caf\xC3\xA9"}};
    for (const auto& [key, value] : strings) ASSERT_EQ(Run({"set", key, "string", value}), 0) << err;
    ASSERT_EQ(Run({"set", "n", "float", "-1.5e-7"}), 0);
    ASSERT_EQ(Run({"set", "i", "int", "12"}), 0);

    ASSERT_EQ(Run({"list"}), 0) << err;
    // The order follows the raw keys, not their quoted form: "a" precedes "a b" as its prefix,
    // although a closing quote sorts after a blank. The float is printed anew from its value, so
    // -1.5e-7 comes back as -1.5E-07.
    EXPECT_EQ(out,
              "\"a\" string \"b c\"\n"
              "\"a b\" string \"c\"\n"
              "\"e\" string \"\"\n"
              "\"i\" int 12\n"
              "\"n\" float -1.5E-07\n"
              "\"q\\\"\" string \"\\\"\"\n"
              "\"utf\" string \"caf\xC3\xA9\"\n"
              "\"x\" string \"1\\ny\"\n"
              "\"x\\ny\" string \"1\"\n");

    ASSERT_EQ(Run({"list", "--json"}), 0) << err;
    EXPECT_EQ(out,
              "{\n"
              "  \"a\": {\"type\": \"string\", \"value\": \"b c\"},\n"
              "  \"a b\": {\"type\": \"string\", \"value\": \"c\"},\n"
              "  \"e\": {\"type\": \"string\", \"value\": \"\"},\n"
              "  \"i\": {\"type\": \"int\", \"value\": 12},\n"
              "  \"n\": {\"type\": \"float\", \"value\": -1.5E-07},\n"
              "  \"q\\\"\": {\"type\": \"string\", \"value\": \"\\\"\"},\n"
              "  \"utf\": {\"type\": \"string\", \"value\": \"caf\xC3\xA9\"},\n"
              "  \"x\": {\"type\": \"string\", \"value\": \"1\\ny\"},\n"
              "  \"x\\ny\": {\"type\": \"string\", \"value\": \"1\"}\n"
              "}\n");
    ASSERT_EQ(Run({"clear"}), 0);
    ASSERT_EQ(Run({"list", "--json"}), 0);
    // Plain list prints nothing for an empty store, but the JSON form still has to be a valid
    // object.
    EXPECT_EQ(out, "{}\n");

    EXPECT_EQ(Run({"set", "", "int", "1"}), 2);
    EXPECT_EQ(err, "prefs: the key must not be empty\n");
    EXPECT_EQ(Run({"list", "--yaml"}), 2);
}

TEST_F(PrefsCommandTest, AStoreHeldByARunningGameCanBeReadNotChanged) {
    ASSERT_EQ(Run({"set", "TotalMoney", "int", "5"}), 0);
    auto game = SettingsStore::OpenOrRecover(path, nullptr);
    // If the holder were not durable, it would not own the file and the refusals below would prove
    // nothing.
    ASSERT_TRUE(game->Durable());
    // The holder lives in this same process, so the message carries the test program's name and
    // its own pid.
    const std::string held = "prefs: Settings file \"" + path + "\" is in use by carpark_tests (pid " +
                             std::to_string(getpid()) + ")\n";
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"set", "TotalMoney", "int", "9"}, {"delete", "TotalMoney"}, {"clear"}}) {
        EXPECT_EQ(Run(args), 1) << args[0];
        EXPECT_EQ(err, held);
    }
    EXPECT_EQ(Run({"get", "TotalMoney"}), 0);
    EXPECT_EQ(out, "5\n");
    game->SetInt("TotalMoney", 6);
    game->Save();
    // The reader sees 6 while the game still holds the store, so saved values are visible without
    // waiting for it to close.
    EXPECT_EQ(Run({"list"}), 0);
    EXPECT_EQ(out, "\"TotalMoney\" int 6\n");
    // Closing the holder frees the file, and the same set that was refused above now succeeds.
    game.reset();
    EXPECT_EQ(Run({"set", "TotalMoney", "int", "9"}), 0) << err;
}

TEST_F(PrefsCommandTest, UnreadableFileIsReportedAndLeftAlone) {
    const std::string junk = "definitely not a database, just some text\n";
    std::ofstream(path, std::ios::binary) << junk;
    // Even set and clear, which could replace the contents, must refuse a file that is not a
    // store.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"list"}, {"get", "K"}, {"set", "K", "int", "1"}, {"delete", "K"}, {"clear"}}) {
        EXPECT_EQ(Run(args), 1) << args[0];
        EXPECT_NE(err.find(path), std::string::npos) << err;
    }
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);
    // A single directory entry means that no lock file, log or set-aside copy was left next to the
    // junk.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace carpark
