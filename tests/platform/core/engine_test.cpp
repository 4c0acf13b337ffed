/*
 * Drives real engines frame by frame and compares what they did with exact expectations: hook
 * calls, sequences, delayed calls, scene changes, lookups and system ticks. Small probe behaviours
 * append text or frame numbers to a vector, and the test compares the vector as a whole, so a
 * missing, extra or misplaced call fails alike. Frame numbers are part of the expectations: the
 * first Frame call is frame 1, and work done between calls carries the number of the frame before.
 * SequenceTest extends EngineTest with a scene that is already loaded and one frame old, so its
 * counts start from there.
 */
#include "platform/core/engine.h"
#include "tests/support/frame_time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace carpark {
namespace {

// Records every hook it receives, with the frame it came in.
struct Recorder : Behaviour {
    // Null until AddRecorder sets it, which happens after Add has returned. On an object already
    // active outside a scene build, OnCreated runs inside Add and Note drops it, which is why some
    // expected lists below begin with started. Objects made by a scene builder or a template get
    // the hook after the build, so theirs is recorded.
    std::vector<std::string>* out = nullptr;
    std::string id;
    void Note(const std::string& what) {
        if (out) out->push_back(id + ":" + what + "@" + std::to_string(engine().time.frameCount));
    }
    void OnCreated() override { Note("created"); }
    void OnStarted() override { Note("started"); }
    void OnFrame() override { Note("frame"); }
    void OnLateFrame() override { Note("late"); }
};

struct EngineTest : ::testing::Test {
    Engine engine;
    std::vector<std::string> events;

    Recorder& AddRecorder(SceneObject& o, std::string id) {
        auto& r = o.Add<Recorder>();
        r.out = &events;
        r.id = std::move(id);
        return r;
    }
};

TEST_F(EngineTest, HooksRunInFrameOrderAndCreatedWaitsForActivation) {
    engine.scenes().Register("S", [&](SceneBuilder& s) {
        AddRecorder(s.Object("a"), "a");
        AddRecorder(s.Object("b").Inactive(), "b");
    });
    engine.LoadScene("S");
    // This one call builds the requested scene and then runs all of a's hooks. The inactive b gets
    // none of them, not even created.
    engine.Frame(kDt);
    EXPECT_EQ(events, (std::vector<std::string>{"a:created@1", "a:started@1", "a:frame@1", "a:late@1"}));
    events.clear();
    engine.Find("a");  // lookups find active objects only
    EXPECT_EQ(engine.Find("b"), nullptr);
    for (auto& o : engine.objects())
        if (o->name() == "b") o->SetActive(true);
    // Activation runs created at once, inside SetActive, so the frame count still reads 1. The
    // start waits for the next frame.
    EXPECT_EQ(events, (std::vector<std::string>{"b:created@1"}));
    events.clear();
    engine.Frame(kDt);
    // Hooks go phase by phase, not object by object: b's start comes before a's frame hook, and
    // both frame hooks come before the first late one.
    EXPECT_EQ(events, (std::vector<std::string>{"b:started@2", "a:frame@2", "b:frame@2", "a:late@2", "b:late@2"}));
}

TEST_F(EngineTest, DisabledBehaviourGetsNoFrameHooks) {
    engine.scenes().Register("S", [&](SceneBuilder& s) { AddRecorder(s.Object("a"), "a").SetEnabled(false); });
    engine.LoadScene("S");
    engine.RunFrames(2, kDt);
    // Being disabled holds back the start as well as the frame hooks; created depends on the
    // object being active, so it still comes.
    EXPECT_EQ(events, (std::vector<std::string>{"a:created@1"}));
}

struct Waiter : Behaviour {
    // The trace the sequences leave: the frame number at which each one resumed, or a value no
    // frame can have (a negative number) for a point that must be told apart.
    std::vector<long long> marks;
    double seconds = 2;
    bool flag = false;
    Sequence WaitThenMark() {
        co_await WaitSeconds(seconds);
        marks.push_back(engine().time.frameCount);
    }
    Sequence Inner() {
        co_await NextFrame();
        marks.push_back(engine().time.frameCount);
    }
    Sequence Outer() {
        co_await Inner();
        co_await Inner();
        marks.push_back(-engine().time.frameCount);
    }
    Sequence UntilFlag() {
        co_await WaitUntil([this] { return flag; });
        marks.push_back(engine().time.frameCount);
    }
    // Marks before its first wait. StartSequence runs a sequence up to that wait at once, so
    // starting this one already adds a mark, and each later frame adds another.
    Sequence Forever() {
        for (;;) {
            marks.push_back(engine().time.frameCount);
            co_await NextFrame();
        }
    }
    // Its condition stops the sequence that waits on it, then says it holds.
    Sequence StoppedByItsCondition() {
        co_await WaitUntil([this] {
            if (!flag) return false;
            StopAllSequences();
            return true;
        });
        marks.push_back(-1);
    }
    Sequence StopsItself() {
        co_await NextFrame();
        StopAllSequences();
        marks.push_back(1);  // runs on to the next wait, then ends
        co_await NextFrame();
        marks.push_back(2);
    }
};

struct SequenceTest : EngineTest {
    Waiter* w = nullptr;
    SceneObject* obj = nullptr;
    void SetUp() override {
        engine.scenes().Register("S", [&](SceneBuilder& s) {
            obj = &s.Object("w");
            w = &obj->Add<Waiter>();
        });
        engine.LoadScene("S");
        // By the end of this call the builder has run, so w and obj are set, and the waiter is
        // created and started. Tests that start a sequence right away do so in frame 1.
        engine.Frame(kDt);  // frame 1
    }
};

TEST_F(SequenceTest, WaitSecondsCountsScaledTimeExactly) {
    w->StartSequence(w->WaitThenMark());  // started in frame 1
    // Two seconds are 120 frames of kDt, so a wait begun in frame 1 is due in frame 121. After 119
    // frames the count is 120 and nothing may have happened; rounding in the summed frame times
    // must not make it early or late.
    engine.RunFrames(119, kDt);
    EXPECT_TRUE(w->marks.empty());
    engine.Frame(kDt);
    EXPECT_EQ(w->marks, std::vector<long long>{121});
}

TEST_F(SequenceTest, ZeroWaitResumesNextFrameAndPauseStandsStill) {
    w->seconds = 0;
    w->StartSequence(w->WaitThenMark());
    EXPECT_TRUE(w->marks.empty());
    engine.Frame(kDt);
    // A wait of zero still gives way once: the mark is 2, not 1.
    EXPECT_EQ(w->marks, std::vector<long long>{2});

    w->seconds = 1;
    w->marks.clear();
    w->StartSequence(w->WaitThenMark());
    engine.time.timeScale = 0;
    // At time scale 0 these frames add nothing to the wait, however many they are. The whole
    // second is still owed afterwards, and the 60 frames below pay it.
    engine.RunFrames(300, kDt);
    EXPECT_TRUE(w->marks.empty());
    engine.time.timeScale = 1;
    engine.RunFrames(60, kDt);
    EXPECT_EQ(w->marks.size(), 1u);
}

TEST_F(SequenceTest, NestedSequencesRunInPlace) {
    w->StartSequence(w->Outer());
    engine.RunFrames(3, kDt);
    // Each Inner costs one frame and the hand-over between sequences costs none. The first resumes
    // in frame 2, the second begins in that same frame and resumes in frame 3, and Outer goes on
    // in frame 3 as well, giving -3.
    EXPECT_EQ(w->marks, (std::vector<long long>{2, 3, -3}));
    EXPECT_EQ(w->RunningSequences(), 0);
}

TEST_F(SequenceTest, WaitUntilChecksAtOnceThenEachFrame) {
    w->flag = true;
    w->StartSequence(w->UntilFlag());
    // The condition already holds, so the sequence never suspends and has finished before
    // StartSequence returns.
    EXPECT_EQ(w->marks, std::vector<long long>{1});
    w->flag = false;
    w->marks.clear();
    w->StartSequence(w->UntilFlag());
    engine.RunFrames(5, kDt);
    EXPECT_TRUE(w->marks.empty());
    w->flag = true;
    engine.Frame(kDt);
    // Five frames passed with the flag down, bringing the count to 6; the check in frame 7 is the
    // first to see it up.
    EXPECT_EQ(w->marks, std::vector<long long>{7});
}

TEST_F(SequenceTest, DeactivationAndDestructionEndSequencesButDisablingDoesNot) {
    w->StartSequence(w->Forever());
    w->SetEnabled(false);
    engine.Frame(kDt);
    // One mark from the start and one from frame 2, which came although the behaviour was
    // disabled.
    EXPECT_EQ(w->marks.size(), 2u);
    obj->SetActive(false);
    EXPECT_EQ(w->RunningSequences(), 0);
    engine.RunFrames(3, kDt);
    EXPECT_EQ(w->marks.size(), 2u);

    obj->SetActive(true);
    // Activating the object again does not bring back the sequence that deactivation ended, so a
    // new one is started to be destroyed with its object.
    w->StartSequence(w->Forever());
    Ref<Waiter> ref(w);
    engine.Destroy(*obj);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    engine.Frame(kDt);
    EXPECT_FALSE(ref);
}

TEST_F(SequenceTest, StoppingFromInsideEndsAtTheNextWait) {
    w->StartSequence(w->StopsItself());
    engine.RunFrames(3, kDt);
    EXPECT_EQ(w->marks, std::vector<long long>{1});
}

TEST_F(SequenceTest, AConditionThatStopsItsSequenceEndsItWithoutResuming) {
    w->StartSequence(w->StoppedByItsCondition());
    engine.Frame(kDt);
    w->flag = true;
    // The condition returns true only after stopping its own sequence. A host that went by the
    // return value alone would resume it and push -1, so the stop has to count before the result
    // does.
    engine.RunFrames(2, kDt);
    EXPECT_TRUE(w->marks.empty());
    EXPECT_EQ(w->RunningSequences(), 0);
}

// An ended sequence's slot serves the next start: stopping by the old id leaves the new one be.
TEST_F(SequenceTest, StoppingAnEndedSequenceByItsIdLeavesTheOneInItsSlotRunning) {
    w->seconds = 0;
    // With a zero wait it ends in frame 2, well within the two frames below, which frees its slot
    // for Forever.
    SequenceId ended = w->StartSequence(w->WaitThenMark());
    engine.RunFrames(2, kDt);
    ASSERT_EQ(w->RunningSequences(), 0);
    SequenceId running = w->StartSequence(w->Forever());
    EXPECT_NE(running, ended);
    w->StopSequence(ended);
    engine.RunFrames(2, kDt);
    EXPECT_EQ(w->RunningSequences(), 1);
    w->StopSequence(running);
    EXPECT_EQ(w->RunningSequences(), 0);
}

TEST_F(SequenceTest, StartingOnAnInactiveObjectIsRefused) {
    obj->SetActive(false);
    // Zero is the id of no sequence, so a caller can tell a refusal from a start. The refusal is
    // also logged as an error.
    EXPECT_EQ(w->StartSequence(w->Forever()), 0u);
    EXPECT_EQ(engine.log.Lines().back().level, LogLevel::Error);
}

struct Caller : Behaviour {
    int once = 0, repeated = 0;
    void Once() { ++once; }
    void Repeat() { ++repeated; }
};

TEST_F(EngineTest, DelayedCallsOnceRepeatingAndCancelled) {
    Caller* c = nullptr;
    engine.scenes().Register("S", [&](SceneBuilder& s) { c = &s.Object("c").Add<Caller>(); });
    engine.LoadScene("S");
    engine.Frame(kDt);
    c->Invoke(&Caller::Once, 3);
    c->InvokeRepeating(&Caller::Repeat, 1, 1);
    EXPECT_TRUE(c->IsInvoking(&Caller::Once));
    // In frames of kDt, the single call is due after 180, the repeating one after 60, 120 and 180.
    // After 179 only the first two repeats have come; the next frame brings the third together
    // with the single call.
    engine.RunFrames(179, kDt);
    EXPECT_EQ(c->once, 0);
    EXPECT_EQ(c->repeated, 2);
    engine.Frame(kDt);
    EXPECT_EQ(c->once, 1);
    EXPECT_EQ(c->repeated, 3);
    EXPECT_FALSE(c->IsInvoking(&Caller::Once));
    c->CancelInvoke(&Caller::Repeat);
    // Two more seconds, enough for two more repeats had the cancel not taken hold.
    engine.RunFrames(120, kDt);
    EXPECT_EQ(c->repeated, 3);
}

TEST_F(EngineTest, SceneChangeKeepsSurvivorsAndBuildsTheNewScene) {
    SceneObject* keeper = nullptr;
    engine.scenes().Register("A", [&](SceneBuilder& s) {
        keeper = &s.Object("keeper");
        s.engine().DontDestroyOnLoad(*keeper);
        AddRecorder(s.Object("a").Tagged("Player"), "a");
    });
    engine.scenes().Register("B", [&](SceneBuilder& s) { AddRecorder(s.Object("b"), "b"); });
    std::vector<std::string> activated;
    engine.sceneActivated.AddListener([&](const std::string& n) { activated.push_back(n); });
    engine.LoadScene("A");
    engine.Frame(kDt);
    // A Ref turns false once its object is gone, so it can be asked after the scene change, when a
    // plain pointer would dangle.
    Ref<SceneObject> player(engine.FindWithTag("Player"));
    ASSERT_TRUE(player);
    engine.LoadScene("B");
    EXPECT_EQ(engine.ActiveSceneName(), "A");  // from the next frame on
    events.clear();
    engine.Frame(kDt);
    EXPECT_EQ(engine.ActiveSceneName(), "B");
    EXPECT_FALSE(player);
    EXPECT_EQ(engine.Find("keeper"), keeper);
    // The change is made at the start of frame 2, so the new scene's behaviours already take part
    // in that frame.
    EXPECT_EQ(events.front(), "b:created@2");
    // The listener hears the very first scene too, not just changes from one scene to another.
    EXPECT_EQ(activated, (std::vector<std::string>{"A", "B"}));
}

TEST_F(EngineTest, AsyncLoadHeldBackStopsAtNinetyPercent) {
    engine.scenes().Register("A", [](SceneBuilder&) {});
    engine.scenes().Register(
        "B", [](SceneBuilder&) {}, 4);
    engine.LoadScene("A");
    engine.Frame(kDt);
    auto load = engine.LoadSceneAsync("B");
    load->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        engine.Frame(kDt);
        progress.push_back(load->progress());
    }
    // B's load is spread over the 4 frames given when it was registered, and loading counts for
    // 0.9 of the progress: 0.9 / 4 = 0.225 a frame. It reaches 0.9 in the fourth frame and stays
    // there while activation is held back.
    EXPECT_FLOAT_EQ(progress[0], 0.225f);
    EXPECT_FLOAT_EQ(progress[3], 0.9f);
    EXPECT_FLOAT_EQ(progress[5], 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(engine.ActiveSceneName(), "A");
    load->allowSceneActivation = true;
    engine.Frame(kDt);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(engine.ActiveSceneName(), "B");
    // An unregistered name gives a null handle and an error in the log, so callers must check the
    // result before they use it.
    EXPECT_EQ(engine.LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(engine.log.Lines().back().level, LogLevel::Error);
}

TEST_F(EngineTest, LookupsSkipInactiveAndDestroyingObjects) {
    engine.scenes().Register("S", [&](SceneBuilder& s) {
        s.Object("p1").Tagged("Player").Inactive().Add<Caller>();
        s.Object("p2").Tagged("Player").Add<Caller>();
        auto& parent = s.Object("parent");
        s.Object("child", parent).Add<Recorder>();
    });
    engine.LoadScene("S");
    engine.Frame(kDt);
    EXPECT_EQ(engine.FindWithTag("Player")->name(), "p2");
    // Only p2's counts here; the inactive p1 is found when the argument asks for inactive objects.
    EXPECT_EQ(engine.FindAll<Caller>().size(), 1u);
    EXPECT_EQ(engine.FindAll<Caller>(true).size(), 2u);
    SceneObject* parent = engine.Find("parent");
    EXPECT_NE(parent->GetInChildren<Recorder>(), nullptr);
    parent->transform().GetChild(0)->object().SetActive(false);
    EXPECT_EQ(parent->GetInChildren<Recorder>(), nullptr);
    EXPECT_NE(parent->GetInChildren<Recorder>(true), nullptr);
    EXPECT_EQ(engine.Find("child"), nullptr);

    // Destruction hides an object from lookups at once, though it is removed only at the frame's
    // end. No Frame call comes between this line and the checks below.
    engine.Destroy(*engine.Find("p2"));
    EXPECT_EQ(engine.FindWithTag("Player"), nullptr);
    EXPECT_EQ(engine.FindFirst<Caller>(), nullptr);
    engine.Find("parent")->SetTag("Player");
    EXPECT_EQ(engine.FindWithTag("Player"), parent);
    // Asked of the object itself, the lookup finds the behaviour although the child was switched
    // off above. Its name carries no namespace.
    EXPECT_EQ(parent->transform().GetChild(0)->object().GetByClassName("Recorder")->ClassName(), "Recorder");
}

TEST_F(EngineTest, LookupsThatIncludeInactiveObjectsFollowRenamesRetagsAndDestruction) {
    SceneObject& hidden = engine.CreateObject("Panel").Tagged("Smoke").Inactive();
    SceneObject& shown = engine.CreateObject("Panel").Tagged("Smoke");
    Recorder& asleep = engine.CreateObject("Sleeper", &hidden).Add<Recorder>();
    Recorder& awake = shown.Add<Recorder>();
    awake.SetEnabled(false);  // disabled behaviours are found too
    EXPECT_EQ(engine.Find("Panel"), &shown);
    // Creation order decides between equal names, and hidden was made first.
    EXPECT_EQ(engine.Find("Panel", true), &hidden);  // the first in creation order
    EXPECT_EQ(engine.FindAllWithTag("Smoke").size(), 1u);
    EXPECT_EQ(engine.FindAllWithTag("Smoke", true).size(), 2u);
    EXPECT_EQ(engine.FindBehaviours("Recorder"), (std::vector<Behaviour*>{&awake}));
    EXPECT_EQ(engine.FindBehaviours("Recorder", true), (std::vector<Behaviour*>{&asleep, &awake}));
    // Behaviours are known by their bare class name, with case counting; neither a qualified name
    // nor a differently cased one matches.
    EXPECT_TRUE(engine.FindBehaviours("carpark::Recorder", true).empty());
    EXPECT_TRUE(engine.FindBehaviours("recorder", true).empty());

    hidden.SetName("Closed");
    hidden.SetTag("Untagged");
    EXPECT_EQ(engine.Find("Panel", true), &shown);
    EXPECT_EQ(engine.Find("Closed", true), &hidden);
    EXPECT_EQ(engine.FindAllWithTag("Smoke", true), (std::vector<SceneObject*>{&shown}));
    // Takes its child Sleeper along, so asleep leaves the results immediately, before a frame has
    // run. The same lookup after the next frame shows that the actual removal leaves the index
    // intact.
    engine.Destroy(hidden);
    EXPECT_EQ(engine.Find("Closed", true), nullptr);
    EXPECT_EQ(engine.FindBehaviours("Recorder", true), (std::vector<Behaviour*>{&awake}));
    engine.Frame(kDt);
    EXPECT_EQ(engine.FindBehaviours("Recorder", true), (std::vector<Behaviour*>{&awake}));
}

TEST_F(EngineTest, InstantiateBuildsACopyAtThePoseAndRunsCreatedOnce) {
    engine.scenes().Register("S", [](SceneBuilder&) {});
    engine.LoadScene("S");
    engine.Frame(kDt);
    auto tmpl = MakeTemplate("Car", [&](SceneObject& root, SceneBuilder& b) {
        root.Tagged("Player");
        AddRecorder(b.Object("Body", root), "body");
    });
    SceneObject& a = engine.Instantiate(*tmpl, {1, 2, 3}, Quaternion::Euler(0, 90, 0));
    SceneObject& b = engine.Instantiate(*tmpl, {4, 5, 6}, Quaternion::Identity());
    EXPECT_NE(&a, &b);
    EXPECT_EQ(a.transform().Position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(engine.FindAllWithTag("Player").size(), 2u);
    // One created per copy, run inside Instantiate with no frame in between. The template itself
    // is never created as a live object, or there would be a third entry.
    EXPECT_EQ(events, (std::vector<std::string>{"body:created@1", "body:created@1"}));
    Vector3 child = a.transform().GetChild(0)->Position();
    // The body sits at the root's origin, so the quarter turn must leave it at the root's x of 1;
    // the tolerance is for rounding in the rotation.
    EXPECT_NEAR(child.x, 1, 1e-5);
}

TEST_F(EngineTest, ALaterSceneChangeDropsTheLoadsRequestedBeforeIt) {
    engine.scenes().Register("A", [](SceneBuilder&) {});
    engine.scenes().Register(
        "B", [](SceneBuilder&) {}, 2);
    std::shared_ptr<AsyncLoad> fromC;
    // Requested while C is being built, so this load is newer than the change to C. That order is
    // what separates it from the held one, which was requested earlier.
    engine.scenes().Register("C", [&](SceneBuilder& s) { fromC = s.engine().LoadSceneAsync("B"); });
    engine.LoadScene("A");
    engine.Frame(kDt);
    auto held = engine.LoadSceneAsync("B");
    held->allowSceneActivation = false;
    // More than the two frames B needs, so the held load is complete and waits only for permission
    // when C is asked for.
    engine.RunFrames(3, kDt);
    engine.LoadScene("C");
    held->allowSceneActivation = true;  // too late: the change to C comes first
    engine.Frame(kDt);
    EXPECT_EQ(engine.ActiveSceneName(), "C");
    EXPECT_TRUE(held->dropped());
    EXPECT_FALSE(held->isDone());
    int warnings = 0;
    for (const auto& l : engine.log.Lines())
        if (l.level == LogLevel::Warning) {
            ++warnings;
            EXPECT_EQ(l.message, "Scene 'B' won't be loaded: 'C' was loaded after it was requested.");
        }
    // Exactly one, for the held load: the load C requested for the same scene must not be reported
    // as well.
    EXPECT_EQ(warnings, 1);

    // A load the new scene asks for is its own and goes ahead.
    ASSERT_TRUE(fromC);
    engine.RunFrames(3, kDt);
    EXPECT_TRUE(fromC->isDone());
    EXPECT_FALSE(fromC->dropped());
    EXPECT_EQ(engine.ActiveSceneName(), "B");
}

TEST_F(EngineTest, TheSceneBeingLeftTakesNoInputUntilTheNextIsActive) {
    engine.scenes().Register("A", [](SceneBuilder&) {});
    engine.scenes().Register(
        "B", [](SceneBuilder&) {}, 2);
    engine.LoadScene("A");
    engine.Frame(kDt);
    int events = 0;
    // Queues each kind of input before running the frame, because input given between frames is
    // what that frame sees. The interface event shows by its counter whether it was delivered.
    auto offer = [&] {  // what a player does in one frame
        engine.input.PressKey(Key::Space);
        engine.input.SetAxis("Vertical", 1);
        engine.input.PutTouch(0, TouchPhase::Began, {10, 10});
        engine.QueueInterfaceEvent([&] { ++events; });
        engine.Frame(kDt);
    };
    auto seen = [&] {
        return engine.input.GetKeyDown(Key::Space) || engine.input.GetAxis("Vertical") != 0 ||
               engine.input.TouchCount() > 0;
    };
    offer();
    EXPECT_TRUE(seen());
    EXPECT_EQ(events, 1);
    // Lifts the finger so that the next offer's Began is a new touch, not a second start of one
    // still down.
    engine.input.PutTouch(0, TouchPhase::Ended, {10, 10});
    engine.Frame(kDt);

    auto load = engine.LoadSceneAsync("B");
    load->allowSceneActivation = false;
    for (int i = 0; i < 4; ++i) {
        offer();
        EXPECT_FALSE(seen()) << i;
        engine.input.PutTouch(0, TouchPhase::Ended, {10, 10});
    }
    EXPECT_TRUE(engine.input.suspended());
    // Still the one from the offer in A: none of the four queued while B was pending has run.
    EXPECT_EQ(events, 1);
    load->allowSceneActivation = true;
    engine.Frame(kDt);  // B becomes active in this frame, and takes input from it on
    EXPECT_EQ(engine.ActiveSceneName(), "B");
    offer();
    EXPECT_TRUE(seen());
    // Two, not six: the events queued during the load were dropped, not kept for the scene that
    // followed.
    EXPECT_EQ(events, 2);

    engine.LoadScene("A");  // at once, between frames: the change comes first in the next frame
    // Unlike the pending load above, this change is complete before the frame reads input, so what
    // was offered between frames reaches A.
    offer();
    EXPECT_EQ(engine.ActiveSceneName(), "A");
    EXPECT_TRUE(seen());
}

TEST_F(SequenceTest, ReparentingUnderAnInactiveParentDeactivatesAndBackActivates) {
    SceneObject& off = engine.CreateObject("off");
    off.SetActive(false);
    auto& rec = AddRecorder(*obj, "w");
    engine.Frame(kDt);  // frame 2: started
    w->StartSequence(w->Forever());
    events.clear();

    obj->transform().SetParent(&off.transform());
    EXPECT_FALSE(obj->activeInHierarchy());
    EXPECT_FALSE(rec.isActiveAndEnabled());
    // Moving under an inactive parent ends running sequences just as switching the object itself
    // off does.
    EXPECT_EQ(w->RunningSequences(), 0);
    engine.RunFrames(2, kDt);
    EXPECT_TRUE(events.empty());

    // Never active until now: created at the move, started in the next frame.
    SceneObject& late = engine.CreateObject("late", &off);
    AddRecorder(late, "late");
    EXPECT_TRUE(events.empty());
    late.transform().SetParent(nullptr);
    EXPECT_EQ(events, std::vector<std::string>{"late:created@4"});
    obj->transform().SetParent(nullptr);
    events.clear();
    engine.Frame(kDt);
    // The start of late comes before any frame hook, while the frame and late hooks keep creation
    // order, w first. The recorder on w started in frame 2, so its return brings no second start.
    EXPECT_EQ(events,
              (std::vector<std::string>{"late:started@5", "w:frame@5", "late:frame@5", "w:late@5", "late:late@5"}));
    EXPECT_TRUE(w->StartSequence(w->Forever()) != 0);
}

// Notes each change of isActiveAndEnabled, as the host's physics does.
struct Probe : Component {
    std::vector<bool> notes;
    void OnActiveChanged() override { notes.push_back(isActiveAndEnabled()); }
};

TEST_F(EngineTest, ActiveChangedComesWithEveryChangeOfActiveAndEnabled) {
    SceneObject& parent = engine.CreateObject("parent");
    SceneObject& off = engine.CreateObject("off");
    off.SetActive(false);
    SceneObject& o = engine.CreateObject("o", &parent);
    auto& p = o.Add<Probe>();
    EXPECT_TRUE(p.isActiveAndEnabled());
    p.SetEnabled(false);
    p.SetEnabled(false);
    parent.SetActive(false);  // already off: no change
    p.SetEnabled(true);       // still off under its parent
    parent.SetActive(true);
    o.transform().SetParent(&off.transform());
    o.transform().SetParent(&parent.transform());
    engine.Destroy(parent);
    // Eight calls give five notes. Disabling gives false; the repeat, the parent going off and the
    // enabling under it change nothing; the parent coming on gives true. The move under off gives
    // false, the move back true, and the destruction false at once, without a frame.
    EXPECT_EQ(p.notes, (std::vector<bool>{false, true, false, true, false}));
}

// Overrides one hook only: the others stop being called, this one goes on, in creation order.
struct LateOnly : Behaviour {
    // Not checked for null, unlike the recorder's, so it has to be set before the first Frame
    // call.
    std::vector<std::string>* out = nullptr;
    void OnLateFrame() override { out->push_back("only:late@" + std::to_string(engine().time.frameCount)); }
};

TEST_F(EngineTest, HooksGoOnlyToTheirOverridesInCreationOrder) {
    engine.CreateObject("only").Add<LateOnly>().out = &events;
    AddRecorder(engine.CreateObject("r"), "r");
    engine.RunFrames(2, kDt);
    EXPECT_EQ(events, (std::vector<std::string>{"r:started@1", "r:frame@1", "only:late@1", "r:late@1", "r:frame@2",
                                                "only:late@2", "r:late@2"}));
}

// Done with its frame hook after two frames, or told so from outside; its other hooks go on.
struct FrameTwice : Behaviour {
    std::vector<std::string>* out = nullptr;
    std::string name;
    int frames = 0;
    void Done() { StopHook(FrameHook::Frame); }
    void OnFrame() override {
        out->push_back(name + ":frame@" + std::to_string(engine().time.frameCount));
        // Compares for equality, so a count that begins above 2 never triggers it; the test gives
        // told 5 for this.
        if (++frames == 2) Done();
    }
    void OnLateFrame() override { out->push_back(name + ":late@" + std::to_string(engine().time.frameCount)); }
};

TEST_F(EngineTest, ABehaviourDoneWithAHookIsCalledThereNoMoreWhateverComesAfter) {
    auto& own = engine.CreateObject("own").Add<FrameTwice>();
    auto& told = engine.CreateObject("told").Add<FrameTwice>();
    own.out = told.out = &events;
    own.name = "own";
    told.name = "told";
    told.frames = 5;  // never stops by itself
    engine.Frame(kDt);
    told.Done();  // between frames: its next frame hook is its last
    engine.Frame(kDt);
    own.SetEnabled(false);  // neither switching off and on nor moving brings the hook back
    own.object().SetActive(false);
    engine.Frame(kDt);
    own.object().SetActive(true);
    own.SetEnabled(true);
    own.object().transform().SetParent(&told.object().transform());
    engine.RunFrames(2, kDt);
    // In frame 3 own is off and only told's late hook runs. From frame 4 own's late hook is back,
    // but its frame hook is not: stopping a hook outlasts disabling, deactivation and
    // re-parenting.
    EXPECT_EQ(events,
              (std::vector<std::string>{"own:frame@1", "told:frame@1", "own:late@1", "told:late@1", "own:frame@2",
                                        "told:frame@2", "own:late@2", "told:late@2", "told:late@3", "own:late@4",
                                        "told:late@4", "own:late@5", "told:late@5"}));
}

TEST_F(EngineTest, DestroyingKeepsTheIndexesInCreationOrder) {
    std::vector<SceneObject*> all;
    for (int i = 0; i < 12; ++i) {
        SceneObject& o = engine.CreateObject("same");
        o.SetTag("T");
        o.Add<Caller>();
        all.push_back(&o);
    }
    auto names = [&](const std::vector<SceneObject*>& found) {
        std::vector<int> at;
        // Turns each found object into its creation number, so an order mistake shows as numbers.
        // Destroyed entries of all are only compared by address here, never read.
        for (SceneObject* o : found) at.push_back(static_cast<int>(std::find(all.begin(), all.end(), o) - all.begin()));
        return at;
    };
    // Two rounds of removals, first near the front and then in a run further on. Filling a gap
    // with the last entry, instead of closing it, would show up as a changed order.
    for (int i : {0, 2, 3}) engine.Destroy(*all[i]);
    engine.Frame(kDt);
    for (int i : {5, 7, 8, 9}) engine.Destroy(*all[i]);
    all[11]->Add<Caller>().SetEnabled(false);
    engine.Destroy(*all[11]->components().front());  // a component alone: the object stays
    engine.Frame(kDt);
    EXPECT_EQ(names(engine.FindAllWithTag("T")), (std::vector<int>{1, 4, 6, 10, 11}));
    EXPECT_EQ(engine.Find("same"), all[1]);
    // One each on 1, 4, 6 and 10, plus the disabled replacement on 11: being disabled does not
    // hide a component from this lookup.
    EXPECT_EQ(engine.FindAll<Caller>().size(), 5u);
    EXPECT_EQ(engine.FindFirst<Caller>()->object().name(), "same");
    EXPECT_EQ(engine.ObjectCount(), 5u);
    EXPECT_EQ(all[11]->components().size(), 1u);

    all[4]->SetName("other");
    for (int i : {1, 6, 10, 11}) engine.Destroy(*all[i]);
    engine.Frame(kDt);
    EXPECT_EQ(engine.Find("same"), nullptr);
    EXPECT_EQ(engine.Find("other"), all[4]);
    SceneObject& again = engine.CreateObject("same");
    // The name's entry was emptied by the destructions and the rename above; a new object must be
    // found under it again.
    EXPECT_EQ(engine.Find(std::string_view("same")), &again);
    std::vector<std::string> order;
    for (const auto& o : engine.objects()) order.push_back(o->name());
    EXPECT_EQ(order, (std::vector<std::string>{"other", "same"}));
}

// Asks for more alignment than ordinary allocation promises, and is much larger than the other
// components here, so its storage cannot be treated like theirs.
struct alignas(64) Wide : Component {
    char bytes[40] = {};
};

TEST_F(EngineTest, ComponentsOfEverySizeAndAlignmentComeAndGo) {
    SceneObject& o = engine.CreateObject("o");
    for (int round = 0; round < 2; ++round) {  // the second round reuses what the first freed
        auto& wide = o.Add<Wide>();
        EXPECT_EQ(reinterpret_cast<uintptr_t>(&wide) % 64, 0u);
        auto& small = o.Add<Probe>();
        auto& caller = o.Add<Caller>();
        EXPECT_NE(static_cast<void*>(&small), static_cast<void*>(&caller));
        engine.Destroy(wide);
        engine.Destroy(small);
        engine.Destroy(caller);
        // Destroyed components are released at the frame's end, so without this call the second
        // round would have nothing to reuse.
        engine.Frame(kDt);
        EXPECT_TRUE(o.components().empty());
    }
}

// Behaviours made in one order start in another (objects activated late, behaviours enabled
// late); every frame's hooks still go to exactly the started, live ones, in creation order. The
// model is the whole list of behaviours filtered, against the host's hook lists.
TEST_F(EngineTest, HooksFollowCreationOrderWhateverOrderBehavioursStartIn) {
    std::vector<Recorder*> made;
    std::vector<SceneObject*> objects;
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        // The multiplication wraps in 32 bits, giving the same run each time. The low bits of such
        // a generator repeat in short cycles (the lowest one just alternates), so they are shifted
        // out before the remainder is taken.
        return (seed >> 8) % n;
    };
    auto make = [&] {
        // The emptiness test comes first because next(0) would divide by zero. After that, about
        // one object in three is hung under an existing one, so that switching one object can
        // affect several behaviours.
        SceneObject& parent = objects.empty() || next(3) ? engine.CreateObject("o")
                                                         : *objects[next(static_cast<uint32_t>(objects.size()))];
        SceneObject& o = engine.CreateObject("o", parent.destroying() ? nullptr : &parent);
        if (next(2)) o.SetActive(false);
        Recorder& r = AddRecorder(o, std::to_string(made.size()));
        if (next(3) == 0) r.SetEnabled(false);
        // The two vectors run in parallel: pick below indexes both, so each recorder's object must
        // stand at the same place.
        made.push_back(&r);
        objects.push_back(&o);
    };
    for (int i = 0; i < 20; ++i) make();
    for (int frame = 0; frame < 150; ++frame) {
        for (int k = 0; k < 4; ++k) {
            const uint32_t pick = next(static_cast<uint32_t>(made.size()));
            Recorder* r = made[pick];
            // Destroying an object marks those beneath it too, so an entry can already be on its
            // way out without having been picked itself.
            if (r->destroying()) continue;
            switch (next(6)) {
                case 0: objects[pick]->SetActive(!objects[pick]->activeSelf()); break;
                case 1:
                case 2: r->SetEnabled(!r->enabled()); break;
                case 3: make(); break;
                case 4: objects[pick]->transform().SetParent(nullptr); break;
                case 5:
                    if (next(4) == 0) engine.Destroy(*objects[pick]);
                    break;
            }
        }
        // Those destroyed go at the frame's end.
        std::erase_if(made, [](Recorder* r) { return r->destroying(); });
        objects.clear();
        for (Recorder* r : made) objects.push_back(&r->object());
        events.clear();
        engine.Frame(kDt);
        const std::string at = "@" + std::to_string(engine.time.frameCount);
        std::vector<std::string> frames, lates;
        // Starts, and creations from late activation, are recorded too. The model covers only the
        // two frame hooks, so those are picked out by name.
        for (const std::string& e : events) {
            if (e.find(":frame@") != std::string::npos) frames.push_back(e);
            if (e.find(":late@") != std::string::npos) lates.push_back(e);
        }
        std::vector<std::string> wantFrames, wantLates;
        // Removal keeps the order of made, so walking it yields creation order. The state is read
        // after the frame, which counts behaviours that started in it; no hook here switches
        // anything, so the state still is what the walk saw.
        for (Recorder* r : made)
            if (r->HasStarted() && r->isActiveAndEnabled()) {
                wantFrames.push_back(r->id + ":frame" + at);
                wantLates.push_back(r->id + ":late" + at);
            }
        ASSERT_EQ(frames, wantFrames) << "frame " << frame;
        ASSERT_EQ(lates, wantLates) << "frame " << frame;
    }
}

// One behaviour's hook turns others on and off: the change counts in the same walk, as each
// behaviour is reached.
struct Switcher : Behaviour {
    Behaviour* on = nullptr;
    Behaviour* off = nullptr;
    void OnFrame() override {
        if (on) on->SetEnabled(true);
        if (off) off->SetEnabled(false);
    }
};

TEST_F(EngineTest, ABehaviourSwitchedOnOrOffByAnEarlierOneCountsInTheSameFrame) {
    auto& switcher = engine.CreateObject("switch").Add<Switcher>();
    Recorder& later = AddRecorder(engine.CreateObject("later"), "later");
    Recorder& stopped = AddRecorder(engine.CreateObject("stopped"), "stopped");
    engine.Frame(kDt);  // all three started
    later.SetEnabled(false);
    switcher.on = &later;
    switcher.off = &stopped;
    events.clear();
    engine.Frame(kDt);
    // The switcher was created first, so its hook runs before either of the others is reached. The
    // one it enables gets its frame hook in this same pass, and the one it disables gets neither
    // hook.
    EXPECT_EQ(events, (std::vector<std::string>{"later:frame@2", "later:late@2"}));
}

TEST_F(EngineTest, TheSceneVersionMovesWithEveryChangeALookupSeesAndOnlyThen) {
    SceneObject& parent = engine.CreateObject("parent");
    SceneObject& o = engine.CreateObject("o", &parent);
    SceneObject& sibling = engine.CreateObject("sibling", &parent);
    Recorder& r = AddRecorder(o, "r");
    engine.Frame(kDt);
    // The cases run in order on the same objects and build on each other: activating needs the
    // deactivation before it, the second disabling needs the first, and the component is destroyed
    // before its object.
    struct Case {
        const char* what;
        std::function<void()> change;
        bool moves;
    } cases[] = {
        {"a frame", [&] { engine.Frame(kDt); }, false},
        {"a move",
         [&] {
             o.transform().SetPosition({1, 2, 3});
         },
         false},
        {"a rename to the same name", [&] { o.SetName("o"); }, false},
        {"an object made", [&] { engine.CreateObject("new"); }, true},
        {"a component added", [&] { o.Add<Caller>(); }, true},
        {"renamed", [&] { o.SetName("renamed"); }, true},
        {"retagged", [&] { o.SetTag("T"); }, true},
        {"deactivated", [&] { parent.SetActive(false); }, true},
        {"activated", [&] { parent.SetActive(true); }, true},
        {"disabled", [&] { r.SetEnabled(false); }, true},
        {"disabled again", [&] { r.SetEnabled(false); }, false},
        {"re-parented", [&] { o.transform().SetParent(nullptr); }, true},
        {"moved among siblings", [&] { sibling.transform().SetAsFirstSibling(); }, true},
        {"a component destroyed", [&] { engine.Destroy(r); }, true},
        {"an object destroyed", [&] { engine.Destroy(o); }, true},
    };
    for (const Case& c : cases) {
        const uint64_t before = engine.sceneVersion();
        c.change();
        // Only whether the version differs is checked, not by how much, so one change may raise it
        // several times.
        EXPECT_EQ(engine.sceneVersion() != before, c.moves) << c.what;
    }
}

// Lookups by type keep each type's list at hand: they must still see the first component of a
// type that was asked for before it existed, and each engine its own.
TEST_F(EngineTest, TypeLookupsSeeComponentsOfATypeFirstAskedForBeforeItExisted) {
    // Local to the test, so nothing else can have asked for this type or made one earlier.
    struct Late : Component {};
    EXPECT_EQ(engine.FindFirst<Late>(), nullptr);
    Late& first = engine.CreateObject("a").Add<Late>();
    EXPECT_EQ(engine.FindFirst<Late>(), &first);
    Engine other;
    EXPECT_EQ(other.FindFirst<Late>(), nullptr);
    Late& there = other.CreateObject("b").Add<Late>();
    // Had the two engines shared a list per type, this would find the first engine's component
    // instead.
    EXPECT_EQ(other.FindFirst<Late>(), &there);
    EXPECT_EQ(engine.FindAll<Late>(), (std::vector<Late*>{&first}));
    engine.Destroy(first);
    EXPECT_EQ(engine.FindFirst<Late>(), nullptr);
}

struct Counted : HostSystem {
    explicit Counted(Engine&) {}
};

TEST_F(EngineTest, ASystemIsMadeOncePerEngine) {
    // Looking for a system never makes it; only System() does, on the first call for that engine.
    EXPECT_EQ(engine.FindSystem<Counted>(), nullptr);
    Counted& s = engine.System<Counted>();
    EXPECT_EQ(&engine.System<Counted>(), &s);
    EXPECT_EQ(engine.FindSystem<Counted>(), &s);
    Engine other;
    EXPECT_EQ(other.FindSystem<Counted>(), nullptr);
    EXPECT_NE(&other.System<Counted>(), &s);
}

// What the systems below heard, in order.
std::vector<std::string> systemTicks;

struct TimeOnly : HostSystem {
    Engine& engine;
    explicit TimeOnly(Engine& e) : engine(e) {}
    // Defined further down, since it makes a MadeInTime and needs that type to be complete.
    void OnTime(float) override;
};
struct StepOnly : HostSystem {
    explicit StepOnly(Engine&) {}
    void OnPhysicsSimulate(float) override { systemTicks.push_back("step-only:step"); }
};
// Each hook overridden at a different level.
struct TimeBase : HostSystem {
    void OnTime(float) override { systemTicks.push_back("both:time"); }
};
struct Both : TimeBase {
    explicit Both(Engine&) {}
    void OnPhysicsSimulate(float) override { systemTicks.push_back("both:step"); }
};
struct MadeInTime : HostSystem {
    explicit MadeInTime(Engine&) {}
    void OnTime(float) override { systemTicks.push_back("made:time"); }
};
void TimeOnly::OnTime(float) {
    systemTicks.push_back("time-only:time");
    // Makes the system in the first frame and just returns the same one in the second, so its tick
    // is heard once in each.
    engine.System<MadeInTime>();
}

// Each system hears the ticks it overrides, at whatever level, in creation order; one made in a
// tick hears it in the same frame.
TEST_F(EngineTest, SystemsHearTheTicksTheyOverrideInCreationOrder) {
    systemTicks.clear();
    engine.System<TimeOnly>();
    engine.System<StepOnly>();
    engine.System<Both>();
    engine.System<Counted>();
    // A frame exactly one fixed step long gives exactly one physics tick.
    engine.Frame(engine.time.fixedDeltaTime);
    engine.Frame(engine.time.fixedDeltaTime);
    // Time ticks come first, then physics, each in creation order. MadeInTime was made last, so it
    // follows Both; Counted overrides nothing and is absent.
    const std::vector<std::string> frame{"time-only:time", "both:time", "made:time", "step-only:step", "both:step"};
    std::vector<std::string> expected = frame;
    expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(systemTicks, expected);
}

}  // namespace
}  // namespace carpark
