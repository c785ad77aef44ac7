/*
 * Checks the pedal chain mainly by exact comparison: the same input goes through the chain and
 * through a second path, and the outputs must agree sample for sample. That path is a twin chain
 * with the same weights, the same chain run alone or one sample at a time, or a scalar reference
 * network. Both sides must begin from the same state, so loading, choosing the mode, reset and any
 * copying of hidden states come before the first sample.
 */
#include "PedalChain.h"
#include "TestModels.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

namespace grindle
{
namespace
{

// Counts the calls of stepToward that a sweep needs to land on its target. In the level row 176
// steps of 0.0056689344 cover about 0.9977, so the 177th is a shorter one that ends on 0 instead
// of passing it.
TEST(StepTowardTest, SweepsTakeTheirNumberOfSteps)
{
    const struct
    {
        float from, to, step;
        int stepsToArrive;
    } table[] = {
        {0.0f, 1.0f, PedalChain::smoothingStep, 8821}, // float sums stop near 0.99993
        {1.0f, 0.0f, PedalChain::levelStep, 177},
        {0.5f, 0.5f, PedalChain::smoothingStep, 1},
    };
    for (const auto& row : table)
    {
        float v = row.from;
        int steps = 0;
        // Comparing floats with != works because the last step lands on the target itself; the cap
        // ends the loop should a sweep never arrive.
        while (v != row.to && steps < 100000)
        {
            v = stepToward(v, row.to, row.step);
            ++steps;
        }
        // The row that starts on its target never enters the loop, so its 0 steps count as 1 to
        // match the table.
        EXPECT_EQ(std::max(steps, 1), row.stepsToArrive) << row.from << " -> " << row.to;
    }
    EXPECT_FLOAT_EQ(PedalChain::levelStep, 0.0056689344f);
}

// The drive stage, where the test has a parameter: plain, or oversampled with a drive network of
// the shipped size or of the tone network's.
enum class DriveStage
{
    plain,
    oversampled,
    oversampledSmall
};

const char* stageName(DriveStage stage)
{
    switch (stage)
    {
    case DriveStage::plain:
        return "plain";
    case DriveStage::oversampled:
        return "oversampled";
    case DriveStage::oversampledSmall:
        return "oversampledSmall";
    }
    return "";
}

// Holds two chains with identical weights and knobs: a test disturbs one and compares it with the
// other, or plays them as two different channels.
class PedalChainTest : public testing::TestWithParam<DriveStage>
{
protected:
    void SetUp() override
    {
        std::mt19937 rng(21);
        for (auto* chain : {&chain, &fresh})
        {
            const auto driveBlob = test::randomBlob<32>(rng, 0.3f);
            ASSERT_TRUE(test::load(*chain, driveBlob, test::randomBlob<16>(rng, 0.3f)));
            const auto oversampledBlob = test::randomBlob<32>(rng, 0.3f);
            const auto oversampledTone = test::randomBlob<16>(rng, 0.3f);
            ASSERT_TRUE(chain->loadOversampledStage(
                oversampledBlob.data(), static_cast<int>(oversampledBlob.size() * sizeof(float)),
                oversampledTone.data(), static_cast<int>(oversampledTone.size() * sizeof(float))));
            // Starts the generator over so that the second chain draws the same four blobs in the
            // same order. StagesRunInSeriesWithSmoothedKnobs depends on this seed as well, drawing
            // the first two again for its reference.
            rng.seed(21);
            chain->reset(0.5f, 0.5f, 1.0f);
        }
    }

    bool oversampled() const { return GetParam() != DriveStage::plain; }

    // Puts both chains in the drive stage of the test's parameter and resets them. This is kept
    // out of SetUp because the TEST_F below has no parameter and GetParam would fail there.
    void chooseMode()
    {
        std::mt19937 rng(5);
        const auto smallDrive = test::randomBlob<16>(rng, 0.3f);
        const auto smallTone = test::randomBlob<16>(rng, 0.3f);
        for (auto* chain : {&chain, &fresh})
        {
            if (GetParam() == DriveStage::oversampledSmall)
            {
                ASSERT_TRUE(chain->loadOversampledStage(
                    smallDrive.data(), static_cast<int>(smallDrive.size() * sizeof(float)),
                    smallTone.data(), static_cast<int>(smallTone.size() * sizeof(float))));
            }
            chain->setOversampled(oversampled());
            chain->reset(0.5f, 0.5f, 1.0f);
        }
    }

    PedalChain chain, fresh;
};

INSTANTIATE_TEST_SUITE_P(EveryDriveStage, PedalChainTest,
                         testing::Values(DriveStage::plain, DriveStage::oversampled,
                                         DriveStage::oversampledSmall),
                         [](const auto& info) { return stageName(info.param); });

// A NaN would stay in the state for good and an infinity drives every gate to its end: either
// gives silence for that sample and restarts the networks at rest.
TEST_P(PedalChainTest, NonFiniteInputRestartsTheNetworks)
{
    chooseMode();
    for (const float poison :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity()})
    {
        SCOPED_TRACE(poison);
        chain.reset(0.5f, 0.5f, 1.0f);
        fresh.reset(0.5f, 0.5f, 1.0f);
        // Moves the states away from rest, with the knobs at their reset values so that no ramp
        // runs. The fresh chain gets none of these samples, so the match further down shows that
        // the poison wiped them out.
        for (int n = 0; n < 50; ++n)
            chain.process(0.01f * n, 0.5f, 0.5f, 1.0f);
        EXPECT_EQ(chain.process(poison, 0.5f, 0.5f, 1.0f), 0.0f);
        for (int n = 0; n < 200; ++n)
        {
            const float x = 0.3f * std::sin(0.05f * n);
            const float expected = fresh.process(x, 0.5f, 0.5f, 1.0f);
            ASSERT_EQ(chain.process(x, 0.5f, 0.5f, 1.0f), expected) << "sample " << n;
        }
    }
}

TEST_P(PedalChainTest, OutputStaysFiniteAfterAnyPoison)
{
    chooseMode();
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float poison : {inf, -inf, nan})
        for (int knob = 0; knob < 2; ++knob)
        {
            // Poison goes into the input when knob is 0 and into the gain when it is 1. No reset
            // comes between the six cases, so each starts from what the previous one left.
            const float x = knob == 0 ? poison : 0.1f;
            const float gain = knob == 1 ? poison : 0.5f;
            EXPECT_TRUE(std::isfinite(chain.process(x, gain, 0.5f, 1.0f))) << poison;
            for (int n = 0; n < 20; ++n)
                ASSERT_TRUE(std::isfinite(chain.process(0.2f, 0.5f, 0.5f, 1.0f))) << poison;
        }
}

TEST_F(PedalChainTest, StagesRunInSeriesWithSmoothedKnobs)
{
    // Level jumps to 0 and the knob targets move: outputs follow drive, tone, then the level ramp.
    reference::ScalarGru<32> drive;
    reference::ScalarGru<16> tone;
    // The same seed and order of draws as in SetUp, drive before tone, so the reference gets the
    // weights the chain already holds.
    std::mt19937 rng(21);
    drive.load(test::randomBlob<32>(rng, 0.3f));
    tone.load(test::randomBlob<16>(rng, 0.3f));
    // Reset left the networks at rest rather than at zero.
    for (std::size_t i = 0; i < drive.h.size(); ++i)
        drive.h[i] = chain.driveModel().hiddenState()[static_cast<Eigen::Index>(i)];
    for (std::size_t i = 0; i < tone.h.size(); ++i)
        tone.h[i] = chain.toneModel().hiddenState()[static_cast<Eigen::Index>(i)];
    std::vector<float> block(400);
    for (int n = 0; n < 400; ++n)
        block[static_cast<std::size_t>(n)] = 0.2f * std::sin(0.03f * n);
    const auto input = block;
    chain.process(block.data(), 400, [] { return PedalChain::Knobs{1.0f, 0.0f, 0.0f}; });

    float gain = 0.5f, toneKnob = 0.5f, level = 1.0f;
    for (std::size_t n = 0; n < block.size(); ++n)
    {
        // Each ramp moves before its value is used, so the first sample already has a level of 1 -
        // 0.00567 = 0.99433. The level reaches 0 at n = 176: the networks are heard only before
        // that, and the rest must be silent.
        gain = stepToward(gain, 1.0f, PedalChain::smoothingStep);
        toneKnob = stepToward(toneKnob, 0.0f, PedalChain::smoothingStep);
        level = stepToward(level, 0.0f, PedalChain::levelStep);
        const float expected = level * tone.forward(drive.forward(input[n], gain), 1.0f - toneKnob);
        ASSERT_EQ(block[n], expected) << n;
    }
}

// Up, the input couplings, the ground leg into the drive network's four steps and their sum with
// the couplings' output, down and the tone network, one sample at a time by the scalar reference
// from the states that reset left, against the chain at every level.
template <int H>
void expectOversampledEqualsReference(PedalChain& chain, const GruModel<H>& driveModel,
                                      const std::vector<float>& driveBlob,
                                      const std::vector<float>& toneBlob)
{
    constexpr float gain = 0.8f, toneKnob = 0.3f, level = 0.9f;
    std::vector<float> input(1500);
    for (std::size_t n = 0; n < input.size(); ++n)
        input[n] = 0.5f * std::sin(0.05f * static_cast<float>(n));
    for (const auto levelOfSimd : test::supportedLevels())
    {
        SCOPED_TRACE(test::levelName(levelOfSimd));
        ASSERT_TRUE(chain.useSimdLevel(levelOfSimd));
        // The knobs stay at these values, so no ramp runs and the reference can use the constants.
        // The reset must precede the copying of the hidden states below, as it is what puts the
        // networks at rest.
        chain.reset(gain, toneKnob, level);
        reference::ScalarGru<H> drive;
        reference::ScalarGru<16> tone;
        drive.load(driveBlob);
        tone.load(toneBlob);
        for (int i = 0; i < H; ++i)
            drive.h[static_cast<std::size_t>(i)] = driveModel.hiddenState()(i);
        for (int i = 0; i < 16; ++i)
            tone.h[static_cast<std::size_t>(i)] = chain.oversampledToneModel().hiddenState()(i);
        // The rate converter's resting value is the drive's output for a zero input at this gain,
        // but forward moves the hidden state. Saving and restoring it lets the first real sample
        // start from rest.
        const auto atRest = drive.h;
        FourTimesRate rate;
        rate.reset(drive.forward(0.0f, gain));
        drive.h = atRest;
        InputCoupling coupling;
        GroundLeg leg;

        auto block = input;
        chain.process(block.data(), static_cast<int>(block.size()),
                      [&] {
                          return PedalChain::Knobs{gain, toneKnob, level};
                      });
        for (std::size_t n = 0; n < input.size(); ++n)
        {
            const float driven =
                rate.process(input[n],
                             [&](float x)
                             {
                                 // This value goes two ways: through the ground leg into the drive
                                 // network, and straight into the sum.
                                 const float plus = coupling.process(x);
                                 return plus + drive.forward(leg.process(plus), gain);
                             });
            const float expected = level * tone.forward(driven, 1.0f - toneKnob);
            ASSERT_TRUE(test::sameBits(block[n], expected))
                << n << ": " << block[n] << " vs " << expected;
        }
    }
}

TEST(OversampledPedalChainTest, EitherDriveSizeEqualsTheScalarReferenceAtEveryLevel)
{
    std::mt19937 rng(13);
    const auto base = test::randomBlob<32>(rng, 0.3f), baseTone = test::randomBlob<16>(rng, 0.3f);
    const auto large = test::randomBlob<32>(rng, 0.3f), small = test::randomBlob<16>(rng, 0.3f);
    const auto tone = test::randomBlob<16>(rng, 0.3f);
    const auto bytes = [](const std::vector<float>& blob)
    { return static_cast<int>(blob.size() * sizeof(float)); };
    PedalChain chain;
    ASSERT_TRUE(test::load(chain, base, baseTone));
    chain.setOversampled(true);
    {
        SCOPED_TRACE("32 units");
        ASSERT_TRUE(
            chain.loadOversampledStage(large.data(), bytes(large), tone.data(), bytes(tone)));
        expectOversampledEqualsReference(chain, chain.oversampledDriveModel(), large, tone);
    }
    {
        SCOPED_TRACE("16 units");
        ASSERT_TRUE(
            chain.loadOversampledStage(small.data(), bytes(small), tone.data(), bytes(tone)));
        expectOversampledEqualsReference(chain, chain.smallOversampledDriveModel(), small, tone);
    }
    // A drive blob of neither size is refused and leaves the stage as it was.
    EXPECT_FALSE(
        chain.loadOversampledStage(small.data(), bytes(small) - 4, tone.data(), bytes(tone)));
    // The refused drive blob was one float short while its tone blob was valid, so the refusal
    // rests on the drive size alone.
    expectOversampledEqualsReference(chain, chain.smallOversampledDriveModel(), small, tone);
}

TEST_P(PedalChainTest, BlocksOfAnySizeEqualSampleAfterSample)
{
    chooseMode();
    // Poison lands inside blocks and on their edges; the knobs move while the blocks run.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> signal(3000);
    for (std::size_t n = 0; n < signal.size(); ++n)
        signal[n] = 0.4f * std::sin(0.02f * static_cast<float>(n));
    // Even positions get NaN and odd ones -infinity. 700 and 701 are poisoned back to back, and
    // 2999 is the very last sample.
    for (std::size_t n : {5u, 64u, 127u, 128u, 700u, 701u, 2999u})
        signal[n] = n % 2 == 0 ? nan : -inf;
    // Gain aims at 1.0 for samples 0 to 499, at 0.1 for 500 to 999, and so on. A ramp covers only
    // about 0.057 in 500 samples, so it is still moving at every switch.
    const auto knobAt = [](int n) {
        return PedalChain::Knobs{(n / 500) % 2 == 0 ? 1.0f : 0.1f, 0.3f, 0.8f};
    };

    std::vector<float> expected(signal.size());
    for (std::size_t n = 0; n < signal.size(); ++n)
    {
        const auto k = knobAt(static_cast<int>(n));
        expected[n] = fresh.process(signal[n], k.gain, k.tone, k.level);
    }

    std::mt19937 rng(4);
    std::uniform_int_distribution<int> size(1, 200);
    // The callback picks the knobs by counting its own calls, so the outputs match only if the
    // chain asks once per sample, in order, poisoned samples included.
    int next = 0;
    for (std::size_t done = 0; done < signal.size();)
    {
        const auto n =
            std::min<std::size_t>(static_cast<std::size_t>(size(rng)), signal.size() - done);
        chain.process(signal.data() + done, static_cast<int>(n), [&] { return knobAt(next++); });
        done += n;
    }
    for (std::size_t n = 0; n < signal.size(); ++n)
        ASSERT_TRUE(test::sameBits(signal[n], expected[n]))
            << n << ": " << signal[n] << " vs " << expected[n];
    // Equal bits would also result if both chains let the same NaN through; this pins the poisoned
    // sample to silence.
    EXPECT_EQ(signal[64], 0.0f);
}

// Two channels run as a pair: the same bits as each run alone, at every level, with poison in one
// channel only and the two chains in different states.
TEST_P(PedalChainTest, PairEqualsEachChannelAlone)
{
    chooseMode();
    std::vector<float> input[2];
    for (int c = 0; c < 2; ++c)
    {
        input[c].resize(2000);
        for (std::size_t n = 0; n < input[c].size(); ++n)
            input[c][n] = 0.4f * std::sin((0.02f + 0.01f * c) * static_cast<float>(n));
    }
    input[0][70] = std::numeric_limits<float>::quiet_NaN();
    input[1][1300] = -std::numeric_limits<float>::infinity();
    const auto knobAt = [](int n) {
        return PedalChain::Knobs{(n / 400) % 2 == 0 ? 0.9f : 0.2f, 0.3f, 0.8f};
    };
    // The second channel has played before: its networks and smoothers are elsewhere.
    for (int n = 0; n < 300; ++n)
        fresh.process(0.3f * std::sin(0.1f * static_cast<float>(n)), 0.1f, 0.9f, 0.5f);

    for (const auto level : test::supportedLevels())
    {
        SCOPED_TRACE(test::levelName(level));
        // Copied anew for each level, so that every level starts from the same two states.
        PedalChain pair[2] = {chain, fresh}, alone[2] = {chain, fresh};
        std::vector<float> signals[2] = {input[0], input[1]}, expected[2] = {input[0], input[1]};
        for (int c = 0; c < 2; ++c)
        {
            ASSERT_TRUE(pair[c].useSimdLevel(level) && alone[c].useSimdLevel(level));
            int next = 0;
            alone[c].process(expected[c].data(), 2000, [&] { return knobAt(next++); });
        }
        std::mt19937 rng(8);
        std::uniform_int_distribution<int> size(1, 200);
        int next = 0;
        for (int done = 0; done < 2000;)
        {
            const int n = std::min(size(rng), 2000 - done);
            // One callback serves both channels: the count must rise once per sample, not once per
            // channel, or the knobs would run ahead of those the channels had when played alone.
            PedalChain::processPair(pair[0], pair[1], signals[0].data() + done,
                                    signals[1].data() + done, n, [&] { return knobAt(next++); });
            done += n;
        }
        for (int c = 0; c < 2; ++c)
            for (std::size_t n = 0; n < signals[c].size(); ++n)
                ASSERT_TRUE(test::sameBits(signals[c][n], expected[c][n]))
                    << "channel " << c << " sample " << n << ": " << signals[c][n] << " vs "
                    << expected[c][n];
        EXPECT_EQ(signals[0][70], 0.0f);
        EXPECT_EQ(signals[1][1300], 0.0f);
    }
}

// Played, then reset at other knobs: the same bits as a chain reset there fresh, in either mode and
// after switching between them.
TEST_P(PedalChainTest, ResetAfterPlayingSoundsAsAFreshStart)
{
    chooseMode();
    for (int n = 0; n < 300; ++n)
        chain.process(0.5f * std::sin(0.2f * static_cast<float>(n)), 0.9f, 0.1f, 1.0f);
    // The other stage last, at the same Gain and Tone: its resting states must not carry over.
    chain.setOversampled(!oversampled());
    chain.reset(0.7f, 0.3f, 0.5f);
    chain.setOversampled(oversampled());
    // Gain and Tone equal those of the reset just before, while the stage differs. A reset that
    // skipped its work because these knobs had not changed would leave the wrong resting states
    // here.
    chain.reset(0.7f, 0.3f, 0.9f);
    // This chain has neither played nor switched stages since chooseMode, so it shows what a reset
    // from rest gives.
    fresh.reset(0.7f, 0.3f, 0.9f);
    EXPECT_EQ(chain.restingOutput(), fresh.restingOutput());
    for (int n = 0; n < 500; ++n)
    {
        const float x = 0.3f * std::sin(0.07f * static_cast<float>(n));
        ASSERT_EQ(chain.process(x, 0.7f, 0.3f, 0.9f), fresh.process(x, 0.7f, 0.3f, 0.9f)) << n;
    }
}

} // namespace
} // namespace grindle
