#pragma once
// Promotional codes: a typed code found in the scene's list pays its reward through the wallet
// once per installation; the outcome shows in a label with a sound. Key R forgets every used code.
#include <set>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text_label.h"

namespace carpark {

class T_Money;

struct RedeemCode {
    std::string code;  // compared without regard to letter case; must not contain ','
    int reward = 0;
};

class CodeRedeemer : public Behaviour {
public:
    Ref<T_Money> moneyScript;
    Ref<InputField> codeInputField;
    Ref<TextLabel> messageText;
    std::vector<struct RedeemCode> redeemCodes;

    void RedeemCode();

    const std::set<std::string>& usedCodes() const { return usedCodes_; }

protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    void Refuse(const std::string& message);
    void SaveUsedCodes();

    std::set<std::string> usedCodes_;  // upper-case texts of the codes already redeemed
};

}  // namespace carpark
