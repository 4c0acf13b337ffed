/*
 * Matches typed codes against the scene's list and pays rewards through the wallet, remembering
 * paid codes in a set that mirrors a saved comma-joined string. OnStarted fills the set from the
 * store, RedeemCode adds to it and saves it, and the R key empties both. Codes are added in upper
 * case, so a lookup must fold the text the same way first.
 */
#include "state/code_redeemer.h"

#include "platform/core/engine.h"
#include "platform/text/unicode_text.h"
#include "platform/math/numbers.h"
#include "platform/store/settings_store.h"
#include "state/saved_keys.h"
#include "state/t_money.h"

namespace carpark {

void CodeRedeemer::OnStarted() {
    // Every piece between commas, an empty one included: an empty code, once redeemed, stays used.
    const std::string text = engine().prefs().GetString(kUsedRedeemCodes);
    usedCodes_.clear();
    if (text.empty()) return;
    for (size_t start = 0;;) {
        const size_t comma = text.find(',', start);
        // For the last piece comma is npos; the huge count is cut by substr to the end of the
        // text.
        usedCodes_.insert(text.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}

void CodeRedeemer::OnFrame() {
    if (!engine().input.GetKeyDown(Key::R)) return;
    engine().prefs().DeleteKey(kUsedRedeemCodes);
    usedCodes_.clear();
    engine().log.Info("All used redeem codes cleared.");
}

void CodeRedeemer::Refuse(const std::string& message) {
    messageText->text = message;
    moneyScript->PlayAudio(1);
    codeInputField->SetText("");
}

void CodeRedeemer::RedeemCode() {
    if (!moneyScript || !codeInputField || !messageText) {
        engine().log.Error("CodeRedeemer needs its wallet, input field and message label.");
        return;
    }
    // Only the typed text is trimmed; a listed code is just upper-cased before the comparison.
    const std::string input = TrimUnicode(ToUpperUnicode(codeInputField->text()));
    const struct RedeemCode* match = nullptr;
    std::string code;
    for (const struct RedeemCode& entry : redeemCodes) {
        code = ToUpperUnicode(entry.code);
        if (code == input) {
            match = &entry;
            break;
        }
    }
    if (!match) return Refuse("❌ Invalid code!");
    // After the break, code still holds the matched entry's upper-case text, the form the set
    // stores.
    if (usedCodes_.count(code)) return Refuse("❌ Code already used!");
    moneyScript->SetMoney(match->reward);
    moneyScript->PlayAudio(0);
    usedCodes_.insert(code);
    SaveUsedCodes();
    messageText->text = "✅ Redeemed: +" + FormatN0(match->reward) + " $";
    codeInputField->SetText("");
}

void CodeRedeemer::SaveUsedCodes() {
    SettingsStore& prefs = engine().prefs();
    WriteStringSet(prefs, kUsedRedeemCodes, {usedCodes_.begin(), usedCodes_.end()});
    prefs.Save();
}

}  // namespace carpark
