/*
 * Simulates rewarded ads on the engine's unscaled clock. Initialising, loading and showing each
 * queue their answer through Post, and OnTime delivers it once its delay has passed. A loaded
 * handle points back to this layer, which decides whether it can be shown and holds it while it
 * plays.
 */
#include "platform/packages/advertising.h"

#include <algorithm>
#include <utility>

namespace carpark {

bool RewardedAd::CanShowAd() const { return sdk_ && sdk_->CanShow(*this); }

void RewardedAd::Show(std::function<void(const Reward&)> onReward) {
    if (sdk_) sdk_->Show(*this, std::move(onReward));
}

Advertising::Advertising(Engine& engine) : engine_(engine) {}

Advertising::~Advertising() {
    // Handles may outlive the layer; without the pointer they report that they cannot be shown,
    // and Show does nothing.
    for (auto& weak : issued_)
        if (auto ad = weak.lock()) ad->sdk_ = nullptr;
}

void Advertising::Post(double delay, std::function<void()> deliver) {
    pending_.push_back({engine_.time.unscaledTime + delay, engine_.frame(), std::move(deliver)});
}

void Advertising::Initialize(std::function<void()> onComplete) {
    Post(0, [this, onComplete = std::move(onComplete)] {
        initialized_ = true;
        if (onComplete) onComplete();
    });
}

void Advertising::LoadRewardedAd(const std::string& adUnitId, const AdRequest&, AdLoadCallback onAnswer) {
    ++loadsRequested_;
    // Taken by this load alone. A failing load returns before nextUnshowable_ is read, so that
    // waits for the next load that succeeds.
    std::optional<std::string> failure = std::exchange(failNext_, std::nullopt);
    if (!failure && adUnitId.empty()) failure = "Invalid ad unit ID.";
    if (failure) {
        Post(loadDelay, [onAnswer = std::move(onAnswer), text = *failure] {
            if (onAnswer) onAnswer(nullptr, AdError{text});
        });
        return;
    }
    auto ad = std::make_shared<RewardedAd>();
    ad->sdk_ = this;
    ad->unitId_ = adUnitId;
    ad->showable_ = !std::exchange(nextUnshowable_, false);
    std::erase_if(issued_, [](const std::weak_ptr<RewardedAd>& w) { return w.expired(); });
    issued_.push_back(ad);
    // The queued answer holds the ad until delivery, as issued_ keeps only weak references.
    Post(loadDelay, [onAnswer = std::move(onAnswer), ad] {
        if (onAnswer) onAnswer(ad, std::nullopt);
    });
}

bool Advertising::CanShow(const RewardedAd& ad) const { return ad.showable_ && !ad.shown_ && !playing_; }

void Advertising::Show(RewardedAd& ad, std::function<void(const Reward&)> onReward) {
    if (!CanShow(ad)) return;
    ad.shown_ = true;
    // Keep the ad alive while it plays, whatever the caller does with its handle.
    for (auto& weak : issued_)
        if (auto held = weak.lock(); held.get() == &ad) playing_ = held;
    // Fixed when the ad starts; later changes to the reward fields do not affect it.
    Reward reward{rewardType, rewardAmount};
    playingEnds_ = engine_.time.unscaledTime + adLength;
    Post(adLength, [this, onReward = std::move(onReward), reward] {
        // Cleared before the callback, so that onReward can show another ad straight away.
        playing_.reset();
        if (onReward) onReward(reward);
    });
}

float Advertising::secondsLeft() const {
    // Shown at 100 with a length of 5, it reads 3 at 102; the clamp covers a payout frame that
    // comes late.
    return playing_ ? static_cast<float>(std::max(0.0, playingEnds_ - engine_.time.unscaledTime)) : 0.0f;
}

void Advertising::OnTime(float) {
    if (pending_.empty()) return;
    const double now = engine_.time.unscaledTime;
    const long long frame = engine_.frame();
    // Due entries leave pending_ before any runs, because a callback may post and so reallocate
    // the list being walked.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // Even a delay of 0 posted in frame 10 waits for frame 11.
        if (it->frame < frame && now >= it->due - Time::kEpsilon) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // In the order they were posted; what they post in turn waits for a later frame.
    for (auto& p : due) p.deliver();
}

}  // namespace carpark
