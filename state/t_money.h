#pragma once
// The wallet: holds the money balance, shows it, saves it, plays the purchase and refusal
// sounds, and earns money through a rewarded advertisement that pays a fixed amount.
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/media/audio_clip.h"
#include "platform/media/audio_source.h"
#include "platform/packages/advertising.h"
#include "platform/ui/text_label.h"
#include "state/saved_keys.h"

namespace carpark {

class T_Money : public Behaviour {
public:
    static constexpr int kRewardAmount = 2000;
    static constexpr int kHotkeyAmount = 1000000;

    int totalMoney = 0;
    std::string totalMoneyKey = kDefaultMoneyKey;
    Ref<TextLabel> totalMoneyText;
    Ref<AudioSource> audioSource;
    std::shared_ptr<AudioClip> buyClip;
    std::shared_ptr<AudioClip> errorClip;
    std::string rewardedAdUnitId = "ca-app-pub-3940256099942544/5224354917";

    int GetMoney() const { return totalMoney; }
    // Both add their argument (negative to spend), refresh the label and write the key. A change
    // past the int32 range stops at the range's end.
    void SetMoney(int value);
    void ChangeMoney(int value);
    void PlayAudio(int id);  // 0: buy clip, anything else: error clip
    void UpdateDisplay();
    void LoadRewardedAd();
    void ShowRewardedAd();

    // "50 $", "51 $", "2,000 $", "-3 $".
    static std::string FormatBalance(int money);

protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    void OnAdLoaded(RewardedAdHandle ad, const std::optional<AdError>& error);
    void OnUserEarnedReward(const Reward& reward);
    void WriteBalance();

    RewardedAdHandle rewardedAd;
};

}  // namespace carpark
