/*
 * Types codes into the input field of a CodeRedeemer and checks the message, the balance, the
 * sound and the saved list of used codes. Typed text loses its outer blanks and its letter case
 * before it is matched, and a match pays through the wallet once and is then remembered in upper
 * case. The used codes live both in the redeemer's set and, joined by commas, in the store, from
 * which the set is filled again at start. Start() has to run before Redeem(), since the builder
 * creates the widgets.
 */
#include "state/code_redeemer.h"

#include <gtest/gtest.h>

#include "platform/store/settings_store.h"
#include "state/t_money.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

struct CodeRedeemerTest : ::testing::Test {
    Engine engine;
    SettingsStore& prefs = engine.prefs();
    CodeRedeemer* redeemer = nullptr;
    T_Money* wallet = nullptr;
    AudioSource* source = nullptr;
    InputField* field = nullptr;
    TextLabel* message = nullptr;

    CodeRedeemerTest() {
        engine.scenes().Register("S", [this](SceneBuilder& s) {
            auto& w = s.Object("Wallet");
            source = &w.Add<AudioSource>();
            wallet = &w.Add<T_Money>();
            wallet->buyClip = MakeAudioClip("buy", 1);
            wallet->errorClip = MakeAudioClip("error", 1);
            field = &s.Object("CodeInput").Add<InputField>();
            message = &s.Object("CodeMessage").Add<TextLabel>();
            redeemer = &s.Object("Codes").Add<CodeRedeemer>();
            redeemer->moneyScript = wallet;
            redeemer->codeInputField = field;
            redeemer->messageText = message;
            // The mixed case is deliberate test data: "WELCOME" and "Welcome" become the same code
            // once case is ignored, so the list holds a duplicate worth 5000 first and 1 later.
            redeemer->redeemCodes = {{"WELCOME", 5000}, {"drift", 2000}, {"Café", 10}, {"Welcome", 1}};
        });
    }

    void Start() {
        engine.LoadScene("S");
        engine.Frame(kDt);
    }
    // The field must be filled anew for each attempt, because paid and refused codes alike leave
    // it empty.
    void Redeem(const std::string& typed) {
        field->SetText(typed);
        redeemer->RedeemCode();
    }
    // Gives an empty string when nothing has played yet. Scenes that set no audio source must not
    // use it.
    std::string LastSound() const { return source->oneShots().empty() ? "" : source->oneShots().back().clip->name; }
};

TEST_F(CodeRedeemerTest, ACodeInAnyCaseWithBlanksPaysOnceAndIsSaved) {
    Start();
    Redeem("  welcome ");
    EXPECT_EQ(message->text, "✅ Redeemed: +5,000 $");
    EXPECT_EQ(wallet->totalMoney, 5000);
    EXPECT_EQ(prefs.GetInt("TotalMoney"), 5000);
    EXPECT_EQ(prefs.GetString("UsedRedeemCodes"), "WELCOME");
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(LastSound(), "buy");

    // The used mark belongs to the name without its case, so the later entry worth 1 cannot be
    // paid either.
    Redeem("WELCOME");  // the first entry in list order was the one paid
    EXPECT_EQ(message->text, "❌ Code already used!");
    EXPECT_EQ(wallet->totalMoney, 5000);
    EXPECT_EQ(LastSound(), "error");
    EXPECT_EQ(field->text(), "");

    // The literal is split because a hex escape takes in all the hex digits that follow it, and
    // the c, a and f of the code would be read as part of it.
    Redeem(
        "\xC2\xA0"
        "café\t");  // Unicode letters and blanks
    EXPECT_EQ(message->text, "✅ Redeemed: +10 $");
    Redeem("Drift");
    // The codes were redeemed in the order welcome, café, drift, but are saved in the sorted order
    // of a std::set.
    EXPECT_EQ(prefs.GetString("UsedRedeemCodes"), "CAFÉ,DRIFT,WELCOME");
}

TEST_F(CodeRedeemerTest, UnknownAndEmptyCodesAreRefused) {
    Start();
    // Blank input is refused here only because the list has no empty code. "WELCOME!" shows that
    // trimming removes blanks, not punctuation.
    for (const char* typed : {"nope", "", "   ", "WELCOME!"}) {
        Redeem(typed);
        EXPECT_EQ(message->text, "❌ Invalid code!") << typed;
        EXPECT_EQ(LastSound(), "error");
        EXPECT_EQ(field->text(), "");
    }
    EXPECT_EQ(wallet->totalMoney, 0);
    EXPECT_FALSE(prefs.HasKey("UsedRedeemCodes"));
}

TEST_F(CodeRedeemerTest, UsedCodesComeBackAtStartAndRForgetsThem) {
    prefs.SetString("UsedRedeemCodes", "DRIFT,,WELCOME");
    Start();
    // The gap between the two commas comes back as an empty member, which is how a redeemed empty
    // code survives a restart.
    EXPECT_EQ(redeemer->usedCodes(), (std::set<std::string>{"", "DRIFT", "WELCOME"}));
    Redeem("drift");
    EXPECT_EQ(message->text, "❌ Code already used!");

    // Clears the set in memory as well as the stored key; with either one left, a used code could
    // still be refused now or after a restart.
    engine.input.PressKey(Key::R);
    engine.Frame(kDt);
    EXPECT_TRUE(engine.log.Contains("All used redeem codes cleared."));
    EXPECT_FALSE(prefs.HasKey("UsedRedeemCodes"));
    EXPECT_TRUE(redeemer->usedCodes().empty());
    Redeem("drift");
    EXPECT_EQ(message->text, "✅ Redeemed: +2,000 $");
    Redeem("welcome");
    // Both codes pay again: 2000 + 5000 = 7000.
    EXPECT_EQ(wallet->totalMoney, 7000);
}

TEST_F(CodeRedeemerTest, AnEmptyCodeOnceRedeemedStaysUsedAfterARestart) {
    engine.scenes().Register("Empty", [this](SceneBuilder& s) {
        auto& w = s.Object("Wallet");
        wallet = &w.Add<T_Money>();
        field = &s.Object("CodeInput").Add<InputField>();
        message = &s.Object("CodeMessage").Add<TextLabel>();
        redeemer = &s.Object("Codes").Add<CodeRedeemer>();
        redeemer->moneyScript = wallet;
        redeemer->codeInputField = field;
        redeemer->messageText = message;
        redeemer->redeemCodes = {{"", 7}, {"A", 1}};
    });
    // The second pass reloads the scene over the same store, which stands for a restart. The first
    // pass pays 7 + 1 = 8 and the second finds both codes used, so the balance stays at 8. This
    // wallet has no audio source, and paying works without one.
    for (int run = 0; run < 2; ++run) {
        engine.LoadScene("Empty");
        engine.Frame(kDt);
        Redeem(" ");
        Redeem("a");
    }
    EXPECT_EQ(message->text, "❌ Code already used!");
    EXPECT_EQ(wallet->totalMoney, 8);
}

TEST(CodeRedeemer, WithoutItsWidgetsItSaysSoAndPaysNothing) {
    Engine engine;
    auto& redeemer = engine.CreateObject("Codes").Add<CodeRedeemer>();
    // An empty code is on offer, so a missing field read as empty text would match it and pay.
    redeemer.redeemCodes = {{"", 5}};
    engine.Frame(kDt);
    redeemer.RedeemCode();
    EXPECT_TRUE(engine.log.Contains("CodeRedeemer needs its wallet, input field and message label."));
    EXPECT_FALSE(engine.prefs().HasKey("UsedRedeemCodes"));
}

}  // namespace
}  // namespace carpark
