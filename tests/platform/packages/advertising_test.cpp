/*
 * Drives the rewarded ads through an engine stepped by hand, so that an ad's delay and length pass
 * in counted frames. Each test makes a request, runs frames, then checks what the callback wrote
 * into captured locals. A handle comes from a load, pays out through one Show and is spent after
 * that. The tests set the delay, the reward and the next failure directly on the ad system.
 */
#include "platform/packages/advertising.h"
#include "tests/support/frame_time.h"

#include <gtest/gtest.h>

namespace carpark {
namespace {

struct AdvertisingTest : ::testing::Test {
    Engine engine;
    Advertising& ads = engine.System<Advertising>();

    // The callback writes to a local, so the load has to answer before this returns; running 0.1 s
    // past whatever loadDelay holds sees to that. A failed load gives back an empty handle.
    RewardedAdHandle LoadOne() {
        RewardedAdHandle got;
        ads.LoadRewardedAd("unit", {}, [&](RewardedAdHandle ad, std::optional<AdError>) { got = ad; });
        engine.RunSeconds(ads.loadDelay + 0.1, kDt);
        return got;
    }
};

TEST_F(AdvertisingTest, LoadAnswersOnceInALaterFrameAfterTheDelay) {
    engine.Frame(kDt);
    int answers = 0;
    long long answeredIn = 0;
    RewardedAdHandle got;
    ads.loadDelay = 0;
    ads.LoadRewardedAd("unit", {}, [&](RewardedAdHandle ad, std::optional<AdError> error) {
        ++answers;
        answeredIn = engine.frame();
        got = ad;
        EXPECT_FALSE(error);
    });
    EXPECT_EQ(answers, 0);  // never inside the call, even with no delay
    long long calledIn = engine.frame();
    engine.RunFrames(5, kDt);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(answeredIn, calledIn + 1);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->adUnitId(), "unit");
    EXPECT_TRUE(got->CanShowAd());

    ads.loadDelay = 0.5f;
    answers = 0;
    ads.LoadRewardedAd("unit", {}, [&](RewardedAdHandle, std::optional<AdError>) { ++answers; });
    // At 1/60 s a frame, 29 frames make 0.483 s, short of the 0.5 s delay; the thirtieth reaches
    // it.
    engine.RunFrames(29, kDt);
    EXPECT_EQ(answers, 0);
    engine.Frame(kDt);
    EXPECT_EQ(answers, 1);
}

TEST_F(AdvertisingTest, FailedLoadGivesTheErrorTextOnceThenLoadsWork) {
    ads.FailNextLoad("No fill.");
    std::optional<AdError> error;
    RewardedAdHandle got;
    ads.LoadRewardedAd("unit", {}, [&](RewardedAdHandle ad, std::optional<AdError> e) {
        got = ad;
        error = e;
    });
    engine.RunSeconds(1, kDt);
    EXPECT_FALSE(got);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->GetMessage(), "No fill.");
    EXPECT_TRUE(LoadOne());
    // The failed request counts as well as the one LoadOne made.
    EXPECT_EQ(ads.loadsRequested(), 2);
}

TEST_F(AdvertisingTest, ShowPaysAfterTheAdOnTheUnscaledClockAndSpendsTheHandle) {
    auto ad = LoadOne();
    ASSERT_TRUE(ad);
    ads.rewardAmount = 25;
    engine.time.timeScale = 0;  // a paused game does not stop the ad
    std::optional<Reward> reward;
    ad->Show([&](const Reward& r) { reward = r; });
    EXPECT_TRUE(ads.showing());
    EXPECT_FALSE(ad->CanShowAd());
    // Stops 0.1 s before the ad ends; the 0.2 s run further down ends 0.1 s past it.
    engine.RunSeconds(ads.adLength - 0.1, kDt);
    EXPECT_FALSE(reward);
    engine.RunSeconds(0.2, kDt);
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->type, "Reward");
    EXPECT_EQ(reward->amount, 25);
    EXPECT_FALSE(ads.showing());

    // A spent handle shows nothing again.
    reward.reset();
    ad->Show([&](const Reward& r) { reward = r; });
    engine.RunSeconds(ads.adLength + 1, kDt);
    EXPECT_FALSE(reward);
}

TEST_F(AdvertisingTest, UnshowableHandleAndSecondAdWhilePlayingShowNothing) {
    auto first = LoadOne();
    auto second = LoadOne();
    ads.SetShowable(*first, false);
    EXPECT_FALSE(first->CanShowAd());
    int paid = 0;
    first->Show([&](const Reward&) { ++paid; });
    EXPECT_FALSE(ads.showing());
    second->Show([&](const Reward&) { ++paid; });
    // With the first handle showable again, the ad still playing is what refuses it.
    ads.SetShowable(*first, true);
    EXPECT_FALSE(first->CanShowAd());  // only one ad plays at a time
    engine.RunSeconds(ads.adLength + 1, kDt);
    EXPECT_EQ(paid, 1);
    // The refused Show did not spend the first handle.
    EXPECT_TRUE(first->CanShowAd());
}

TEST_F(AdvertisingTest, InitialiseCompletesInALaterFrame) {
    bool done = false;
    ads.Initialize([&] { done = true; });
    EXPECT_FALSE(done);
    EXPECT_FALSE(ads.initialized());
    engine.Frame(kDt);
    EXPECT_TRUE(done);
    EXPECT_TRUE(ads.initialized());
}

}  // namespace
}  // namespace carpark
