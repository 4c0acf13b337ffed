/*
 * Keeps totalMoney as the working balance and rewrites the label and the saved key from it after
 * each change. Purchases and rewards are added with saturation and then pass through WriteBalance.
 * Ads run in a cycle: one is loaded at start and kept, shown on request, paid for, and followed by
 * the next load.
 */
#include "state/t_money.h"

#include <algorithm>

#include "platform/math/numbers.h"
#include "platform/store/settings_store.h"

namespace carpark {

// Amounts up to 50, negative ones included, skip the grouping pattern; larger ones use it, so 2000
// becomes "2,000 $".
std::string T_Money::FormatBalance(int money) {
    if (money <= 50) return FormatInt(money) + " $";
    return FormatCustom(money, "###,###,###,###") + " $";
}

void T_Money::OnStarted() {
    audioSource = object().Get<AudioSource>();
    totalMoney = engine().prefs().GetInt(totalMoneyKey, 0);
    UpdateDisplay();
    engine().System<Advertising>().Initialize([] {});
    LoadRewardedAd();
}

void T_Money::OnFrame() {
    const Input& input = engine().input;
    SettingsStore& prefs = engine().prefs();
    // Development hotkeys: H forgets every saved key; E adds to the stored money only.
    if (input.GetKeyDown(Key::H)) prefs.DeleteAll();
    // totalMoney is not touched, so the label stays as it was. The sum is picked up when a wallet
    // next starts, unless a balance change writes over the key first.
    if (input.GetKeyDown(Key::E))
        prefs.SetInt(totalMoneyKey, AddSaturated(prefs.GetInt(totalMoneyKey, 0), kHotkeyAmount));
}

void T_Money::WriteBalance() {
    UpdateDisplay();
    engine().prefs().SetInt(totalMoneyKey, totalMoney);
}

// Adds rather than assigns: with a balance of 500, SetMoney(-200) leaves 300. Affordability is not
// checked here; a caller that spends must compare first.
void T_Money::SetMoney(int value) {
    totalMoney = AddSaturated(totalMoney, value);
    WriteBalance();
}

void T_Money::ChangeMoney(int value) { SetMoney(value); }

void T_Money::PlayAudio(int id) {
    // The scene must give the wallet a source; without one the sound is skipped.
    if (audioSource) audioSource->PlayOneShot(id == 0 ? buyClip : errorClip);
}

void T_Money::UpdateDisplay() {
    if (totalMoneyText) totalMoneyText->text = FormatBalance(totalMoney);
}

void T_Money::LoadRewardedAd() {
    AdRequest request;
    // The answer may come after this wallet's scene has gone.
    Ref<T_Money> self(this);
    engine().System<Advertising>().LoadRewardedAd(rewardedAdUnitId, request,
                                                  [self](RewardedAdHandle ad, std::optional<AdError> error) {
                                                      if (self) self->OnAdLoaded(std::move(ad), error);
                                                  });
}

// A missing ad counts as a failure even without an error. The handle must be kept, since
// ShowRewardedAd may need it much later.
void T_Money::OnAdLoaded(RewardedAdHandle ad, const std::optional<AdError>& error) {
    if (!ad || error) {
        engine().log.Info("Rewarded ad failed to load: " + (error ? error->GetMessage() : std::string()));
        return;
    }
    rewardedAd = std::move(ad);
    engine().log.Info("Rewarded ad loaded.");
}

void T_Money::ShowRewardedAd() {
    if (rewardedAd && rewardedAd->CanShowAd()) {
        Ref<T_Money> self(this);
        rewardedAd->Show([self](const Reward& reward) {
            if (self) self->OnUserEarnedReward(reward);
        });
        return;
    }
    engine().log.Info("Rewarded ad not ready.");
    PlayAudio(1);
}

void T_Money::OnUserEarnedReward(const Reward& reward) {
    engine().log.Info("User watched rewarded ad: " + reward.type + " " + FormatDouble(reward.amount));
    // The reported amount is only logged: an ad always pays the same.
    totalMoney = AddSaturated(totalMoney, kRewardAmount);
    WriteBalance();
    PlayAudio(0);
    // The next ad is requested only once a reward has been earned.
    LoadRewardedAd();
}

}  // namespace carpark
