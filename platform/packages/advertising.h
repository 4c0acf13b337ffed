#pragma once
// The advertising layer: rewarded advertisements as the game uses them (initialise, load for a
// unit and a request, ask whether a loaded ad can be shown, show it and hear about the reward).
//
// This build has no network SDK behind it: the offline implementation answers a load after a
// short delay and plays a simulated advertisement for a few seconds of the host's unscaled clock
// (so a pause, which stops scaled time, does not stop an ad, and a headless run does not wait
// for the wall clock), then pays its reward.
//
// Every callback is delivered on the main thread, in a later frame than the call that caused it
// (never inside that call), at step 2 of the frame. Callbacks are plain functions: a caller that
// may be destroyed before the answer comes (a behaviour in a scene that gets replaced) guards its
// callback itself, e.g. by capturing a Ref to itself.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace carpark {

class Advertising;

// What a load asks for. The game sends the default request: no keywords, no extras.
struct AdRequest {
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;
};

struct AdError {
    std::string message;
    const std::string& GetMessage() const { return message; }
};

struct Reward {
    std::string type;
    double amount = 0;
};

// A loaded rewarded advertisement. It can be shown once; afterwards it is spent.
class RewardedAd {
public:
    const std::string& adUnitId() const { return unitId_; }
    bool CanShowAd() const;
    // Shows the ad; once it has played, onReward receives the reward. Does nothing when the ad
    // cannot be shown.
    void Show(std::function<void(const Reward&)> onReward);

private:
    friend class Advertising;
    Advertising* sdk_ = nullptr;  // cleared when the layer goes away
    std::string unitId_;
    bool shown_ = false;
    bool showable_ = true;
};

using RewardedAdHandle = std::shared_ptr<RewardedAd>;
// Exactly one of the two is set for a real answer; the signature allows either to be absent.
using AdLoadCallback = std::function<void(RewardedAdHandle ad, std::optional<AdError> error)>;

class Advertising : public HostSystem {
public:
    explicit Advertising(Engine& engine);
    ~Advertising() override;

    // Starts the SDK; onComplete runs in a later frame. Loads need not wait for it.
    void Initialize(std::function<void()> onComplete);
    bool initialized() const { return initialized_; }

    // Answers once, later: a handle, or an error with a text description.
    void LoadRewardedAd(const std::string& adUnitId, const AdRequest& request, AdLoadCallback onAnswer);

    // The ad being played, if any; only one plays at a time.
    bool showing() const { return static_cast<bool>(playing_); }
    // Unscaled seconds until the ad being played pays; 0 when none plays.
    float secondsLeft() const;

    // Offline timings, in unscaled seconds.
    float loadDelay = 0.5f;
    float adLength = 5.0f;

    // What the simulated ad reports when it pays. The test unit reports 10 of "Reward".
    std::string rewardType = "Reward";
    double rewardAmount = 10;

    // Test controls.
    void FailNextLoad(std::string errorText) { failNext_ = std::move(errorText); }
    void SetShowable(RewardedAd& ad, bool showable) { ad.showable_ = showable; }
    void NextLoadNotShowable() { nextUnshowable_ = true; }  // the next loaded handle refuses to show
    int loadsRequested() const { return loadsRequested_; }

    void OnTime(float unscaledDelta) override;

private:
    friend class RewardedAd;
    struct Pending {
        double due;       // host unscaled time
        long long frame;  // frame of the call: nothing is delivered in it
        std::function<void()> deliver;
    };
    void Post(double delay, std::function<void()> deliver);
    bool CanShow(const RewardedAd& ad) const;
    void Show(RewardedAd& ad, std::function<void(const Reward&)> onReward);

    Engine& engine_;
    bool initialized_ = false;
    std::optional<std::string> failNext_;
    bool nextUnshowable_ = false;
    int loadsRequested_ = 0;
    std::vector<Pending> pending_;
    std::vector<std::weak_ptr<RewardedAd>> issued_;
    RewardedAdHandle playing_;
    double playingEnds_ = 0;  // host unscaled time
};

}  // namespace carpark
