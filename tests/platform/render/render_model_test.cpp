/*
 * Checks that materials are shared by reference and that particle systems emit, age, stop and
 * restart as their settings say. The particle tests share a fixture holding a parent and a child
 * system with round numbers, so that expected counts follow from the seconds simulated. Most of
 * them advance whole engine frames and read counts and states; the last one calls the simulation
 * step directly and compares each particle with a simple reference update.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/core/engine.h"
#include "platform/math/quaternion.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace carpark {
namespace {

TEST(MaterialTest, RenderersHoldingOneMaterialChangeTogether) {
    Engine engine;
    auto paint = MakeMaterial("Paint", Color::Red());
    auto& a = engine.CreateObject("A").Add<MeshRenderer>();
    auto& b = engine.CreateObject("B").Add<MeshRenderer>();
    auto& c = engine.CreateObject("C").Add<MeshRenderer>();
    a.material = b.material = paint;
    // A copy matched by name or colour would follow the changes below; this one must keep its red
    // and its metallic value of 0.
    c.material = MakeMaterial("Paint", Color::Red());  // same look, a material of its own

    // Changed through one renderer's pointer and read through the other's, for the colour and for
    // a named float alike.
    a.material->color = Color::Blue();
    a.material->SetFloat("_Metallic", 0.75f);
    EXPECT_EQ(b.material->color, Color::Blue());
    EXPECT_EQ(b.material->GetFloat("_Metallic"), 0.75f);
    EXPECT_EQ(c.material->color, Color::Red());
    EXPECT_EQ(c.material->GetFloat("_Metallic"), 0.0f);
}

TEST(MaterialTest, StandardMaterialsStartWithTheShadersFinishAndOthersWithNone) {
    auto standard = MakeMaterial("Paint", Color::White());
    EXPECT_EQ(standard->shader, "Standard");
    EXPECT_EQ(standard->GetFloat("_Metallic"), 0.0f);
    EXPECT_EQ(standard->GetFloat("_Glossiness"), 0.5f);

    auto unlit = MakeMaterial("Glow", Color::White(), "Unlit/Color");
    EXPECT_FALSE(unlit->HasFloat("_Glossiness"));
    EXPECT_EQ(unlit->GetFloat("_Glossiness"), 0.0f);  // unset reads 0
    // Setting the same name twice must overwrite: the size of 1 checked below shows that no second
    // entry was appended.
    unlit->SetFloat("_Glossiness", 0.2f);
    unlit->SetFloat("_Glossiness", 0.4f);
    EXPECT_EQ(unlit->GetFloat("_Glossiness"), 0.4f);
    EXPECT_EQ(unlit->floats().size(), 1u);
}

// Both systems emit 10 particles a second that live one second, so a count is ten times the
// seconds run, up to 10. The members are initialised in the order declared, so the engine must
// come first and the root object before its child.
struct ParticleTest : ::testing::Test {
    Engine engine;
    SceneObject& root = engine.CreateObject("Exhaust");
    ParticleSystem& parent = root.Add<ParticleSystem>();
    SceneObject& childObject = engine.CreateObject("Sparks", &root);
    ParticleSystem& child = childObject.Add<ParticleSystem>();

    ParticleTest() {
        for (ParticleSystem* s : {&parent, &child}) {
            s->emission.rateOverTime = 10;
            s->startLifetime = 1;
        }
    }
    // Rounded, not cut: a quotient such as 0.3f / 0.1f may land just under 3, and truncation would
    // then run a frame too few.
    void Run(float seconds) { engine.RunFrames(static_cast<int>(std::lround(seconds / 0.1f)), 0.1f); }
};

TEST_F(ParticleTest, PlaysOnAwakeAndKeepsAsManyAsRateTimesLifetime) {
    Run(0.5f);
    EXPECT_TRUE(parent.isPlaying());
    EXPECT_EQ(parent.particleCount(), 5);
    Run(2);
    EXPECT_EQ(parent.particleCount(), 10);  // steady state: each second's particles replace the last
    EXPECT_EQ(child.particleCount(), 10);
}

TEST_F(ParticleTest, StopEndsEmissionAndLetsParticlesDieOrClearsThem) {
    Run(2);
    // At this moment the ten particles have ages spread over one second, so half a second later
    // five are past their lifetime.
    parent.Stop(false);  // this system only
    EXPECT_FALSE(parent.isPlaying());
    EXPECT_TRUE(child.isPlaying());
    Run(0.5f);
    EXPECT_EQ(parent.particleCount(), 5);  // the older half has died, none were added
    Run(0.5f);
    EXPECT_EQ(parent.particleCount(), 0);

    parent.Stop(true, true);  // with children, clearing
    EXPECT_FALSE(child.isPlaying());
    EXPECT_EQ(child.particleCount(), 0);
    // Time passes after the stop, so a child that was cleared but still emitting would show
    // particles here.
    Run(1);
    EXPECT_EQ(child.particleCount(), 0);
}

TEST_F(ParticleTest, PlayRestartsStoppedSystemsWithTheirChildrenAndClearKeepsPlaying) {
    parent.Stop(true, true);
    Run(1);  // a stopped system does not start by itself
    EXPECT_EQ(parent.particleCount() + child.particleCount(), 0);

    parent.Play(false);
    Run(0.3f);
    EXPECT_EQ(parent.particleCount(), 3);
    EXPECT_EQ(child.particleCount(), 0);
    parent.Play(true);
    Run(0.3f);
    // 3 from the first run and 3 from the second; a Play that restarted the system would leave
    // only 3.
    EXPECT_EQ(parent.particleCount(), 6);  // a second Play leaves a playing system alone
    EXPECT_EQ(child.particleCount(), 3);

    parent.Clear(true);
    EXPECT_EQ(parent.particleCount() + child.particleCount(), 0);
    // Emission went on through the clear: 0.2 s at 10 a second gives 2 new particles in each
    // system.
    Run(0.2f);
    EXPECT_EQ(parent.particleCount(), 2);
    EXPECT_EQ(child.particleCount(), 2);
}

TEST_F(ParticleTest, DisabledEmissionPausedTimeAndInactiveObjectsEmitNothing) {
    parent.emission.enabled = false;
    Run(1);
    // Playing and emitting are separate states: with emission off the system goes on playing but
    // adds nothing.
    EXPECT_TRUE(parent.isPlaying());
    EXPECT_FALSE(parent.isEmitting());
    EXPECT_EQ(parent.particleCount(), 0);

    int before = child.particleCount();
    // The frames still run, but scaled time stands still, so particles are neither added nor aged
    // to death.
    engine.time.timeScale = 0;
    Run(1);
    EXPECT_EQ(child.particleCount(), before);
    engine.time.timeScale = 1;

    // Systems on inactive objects can still be stopped and cleared, but do not simulate.
    childObject.SetActive(false);
    int frozen = child.particleCount();
    Run(1);
    EXPECT_EQ(child.particleCount(), frozen);
    // The stop goes through the parent and must still reach the child on its inactive object.
    parent.Stop(true, true);
    EXPECT_EQ(child.particleCount(), 0);
}

TEST_F(ParticleTest, ASystemThatDoesNotLoopEndsAfterItsDurationAndLastParticle) {
    parent.looping = false;
    parent.duration = 0.5f;
    // Emission ends at 0.5 s with 5 particles alive, and the system counts as playing until the
    // last has died, at most one second later; 1.1 s covers that with a frame to spare.
    Run(0.5f);
    EXPECT_FALSE(parent.isEmitting());
    EXPECT_EQ(parent.particleCount(), 5);
    EXPECT_TRUE(parent.isPlaying());
    Run(1.1f);
    EXPECT_EQ(parent.particleCount(), 0);
    EXPECT_FALSE(parent.isPlaying());
}

TEST_F(ParticleTest, ParticlesLeaveAlongTheForwardAxisAndRespectTheCap) {
    // With no cone angle the whole speed of 4 goes along x and none along z. One second at 10 a
    // second would give 10 particles, so the cap of 3 takes effect.
    root.At({1, 2, 3}, {0, 90, 0});  // forward is now +x
    parent.coneAngle = 0;
    parent.startSpeed = 4;
    parent.maxParticles = 3;
    Run(1);
    ASSERT_EQ(parent.particleCount(), 3);
    const Particle& p = parent.particles().front();
    EXPECT_NEAR(p.velocity.x, 4, 1e-4);
    EXPECT_NEAR(p.velocity.z, 0, 1e-4);
    EXPECT_GT(p.position.x, 1);
}

// Against the plain step: every survivor aged and moved by itself, in the order emitted, those
// past their lifetime gone wherever they stand, and new ones after them. Lifetimes and the cone
// change as it runs, so particles retire out of order and directions come from changing cones.
TEST_F(ParticleTest, EachStepMatchesThePlainUpdateOfEveryParticleToTheBit) {
    root.At({1, 2, 3}, {10, 70, 5});
    parent.gravityModifier = 0.7f;
    parent.emission.rateOverTime = 45;
    parent.startSpeed = 3;
    const float dt = 1.0f / 60;
    // Counts emissions over the whole run, not per step, because a particle's direction depends on
    // its running number.
    long long emitted = 0;
    for (int frame = 0; frame < 600; ++frame) {
        SCOPED_TRACE(frame);
        // The lifetime jumps between 0.2 and 1.4 s: frame 0 gives 0.2, frame 1 gives 0.9 and frame
        // 2 gives 0.3, so a later particle can die before an earlier one.
        parent.startLifetime = 0.2f + 0.1f * static_cast<float>((frame * 7) % 13);
        parent.coneAngle = frame < 300 ? 25.0f : 10.0f + static_cast<float>(frame % 3);
        std::vector<Particle> expected = parent.particles();
        Vector3 fall = Vector3{0, -9.81f, 0} * parent.gravityModifier * dt;
        for (Particle& p : expected) {
            // Velocity changes before position, so a particle moves with its new speed; the other
            // order would differ from the first step on.
            p.age += dt;
            p.velocity += fall;
            p.position += p.velocity * dt;
        }
        std::erase_if(expected, [](const Particle& p) { return p.age >= p.lifetime; });
        parent.Simulate(dt);
        const std::vector<Particle>& now = parent.particles();
        ASSERT_GE(now.size(), expected.size());
        for (size_t i = 0; i < now.size(); ++i) {
            if (i >= expected.size()) {  // emitted in this step
                long long index = emitted++;
                // Each particle turns 137.50776 degrees further than the last, wrapped at 360:
                // number 3 gives 412.52, so 52.52.
                float spin = std::fmod(static_cast<float>(index) * 137.50776f, 360.0f);
                // The tilt cycles through 16 steps: number 0 gets the root of 1/16, a quarter of
                // the cone angle (6.25 of 25 degrees), and number 15 the full angle.
                float tilt = parent.coneAngle * std::sqrt(static_cast<float>(index % 16 + 1) / 16.0f);
                Quaternion turn = Quaternion::AngleAxis(spin, Vector3::Forward()) *
                                  Quaternion::AngleAxis(tilt, Vector3::Right());
                Particle p;
                // A new particle starts at the emitter and is neither aged nor moved in the step
                // that emits it.
                p.position = root.transform().Position();
                p.velocity = root.transform().Rotation() * (turn * Vector3::Forward()) * parent.startSpeed;
                p.lifetime = parent.startLifetime;
                expected.push_back(p);
            }
            // Bytes are compared, not values, so even a zero with another sign fails; the order of
            // the particles is checked as well.
            ASSERT_EQ(std::memcmp(&now[i], &expected[i], sizeof(Particle)), 0) << i;
        }
    }
    // The number of new particles per step is taken from the system itself, so this makes sure
    // there were enough to compare; ten seconds at 45 a second come to about 450.
    EXPECT_GT(emitted, 200);
}

}  // namespace
}  // namespace carpark
