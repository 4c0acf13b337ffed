#include "app/prefs_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/store/settings_store.h"

namespace carpark {
namespace {

namespace fs = std::filesystem;

class PrefsCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "carpark-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = (fs::path(dir) / "settings.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    int Run(std::vector<std::string> args) {
        std::ostringstream o, e;
        int code = RunPrefsCommand(args, path, o, e);
        out = o.str();
        err = e.str();
        return code;
    }

    std::string dir, path, out, err;
};

TEST_F(PrefsCommandTest, SetListGetDeleteClear) {
    ASSERT_EQ(Run({"set", "TotalMoney", "int", "-250"}), 0) << err;
    ASSERT_EQ(Run({"set", "ReflectionIntensity", "float", "0.3"}), 0) << err;
    ASSERT_EQ(Run({"set", "UsedRedeemCodes", "string", "A1,B2"}), 0) << err;
    ASSERT_EQ(Run({"set", "Note", "string", "two\nlines \\ here"}), 0) << err;

    ASSERT_EQ(Run({"list"}), 0) << err;
    EXPECT_EQ(out,
              "Note string two\\nlines \\\\ here\n"
              "ReflectionIntensity float 0.3\n"
              "TotalMoney int -250\n"
              "UsedRedeemCodes string A1,B2\n");

    EXPECT_EQ(Run({"get", "ReflectionIntensity"}), 0);
    EXPECT_EQ(out, "0.3\n");
    EXPECT_EQ(Run({"get", "Note"}), 0);
    EXPECT_EQ(out, "two\nlines \\ here\n");  // get prints the value as it is

    // A set replaces value and type.
    ASSERT_EQ(Run({"set", "TotalMoney", "string", "lots"}), 0);
    EXPECT_EQ(SettingsStore::OpenStrict(path, false, nullptr)->GetString("TotalMoney"), "lots");

    EXPECT_EQ(Run({"delete", "Note"}), 0) << err;
    EXPECT_EQ(Run({"get", "Note"}), 1);
    EXPECT_NE(err.find("Note"), std::string::npos) << err;
    EXPECT_EQ(Run({"delete", "Note"}), 1);

    EXPECT_EQ(Run({"clear"}), 0) << err;
    EXPECT_EQ(Run({"list"}), 0);
    EXPECT_EQ(out, "");
    EXPECT_TRUE(fs::exists(path));
}

TEST_F(PrefsCommandTest, BadValuesAndUsageExitTwoWithoutTouchingTheFile) {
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
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(out.find("usage"), std::string::npos);
}

TEST_F(PrefsCommandTest, MissingFileReadsAsEmptyAndOnlySetCreatesIt) {
    EXPECT_EQ(Run({"list"}), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(Run({"get", "CarID"}), 1);
    EXPECT_EQ(Run({"clear"}), 0);
    EXPECT_EQ(Run({"delete", "CarID"}), 1);
    EXPECT_FALSE(fs::exists(path));

    // --prefs in the arguments wins over the given path, and parent folders are made.
    std::string other = (fs::path(dir) / "sub" / "other.db").string();
    EXPECT_EQ(Run({"--prefs", other, "set", "CarID", "int", "2"}), 0) << err;
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(SettingsStore::OpenStrict(other, false, nullptr)->GetInt("CarID"), 2);
}

TEST_F(PrefsCommandTest, UnreadableFileIsReportedAndLeftAlone) {
    const std::string junk = "definitely not a database, just some text\n";
    std::ofstream(path, std::ios::binary) << junk;
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"list"}, {"get", "K"}, {"set", "K", "int", "1"}, {"delete", "K"}, {"clear"}}) {
        EXPECT_EQ(Run(args), 1) << args[0];
        EXPECT_NE(err.find(path), std::string::npos) << err;
    }
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace carpark
