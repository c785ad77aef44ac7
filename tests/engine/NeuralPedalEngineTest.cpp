/*
 * Checks a NeuralPedalEngine driven directly, block by block, and mostly demands exact equality
 * rather than closeness. Knob moves go into the processor's parameter tree, which the engine
 * shares, and take part in the next prepare or process call. Prepare returns the latency and
 * restarts the engine's state, so tests set knobs before it for a settled start and after a first
 * block to provoke a ramp. Expected samples come from chains built by hand from the core, from the
 * delayed input, or from a second run of the engine.
 */
#include "ProcessorSignals.h"

#include "engine/NeuralPedalEngine.h"
#include "processor/TheGrindleAudioProcessor.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
struct NeuralPedalEngineTest : ::testing::Test
{
    // Declared first, so JUCE is up before the processor and the engine are built and goes down
    // after both are destroyed.
    juce::ScopedJuceInitialiser_GUI juce;
    TheGrindleAudioProcessor processor;
    juce::AudioProcessorValueTreeState& parameters = processor.parameters;
    // Building the engine puts p0, p1, p2 and pbypass at 0.5, 0.5, 1 and 0, so a test that moves
    // no knob runs with these values.
    NeuralPedalEngine engine{parameters};

    // Does not prepare the engine: the caller must do so first, or the output carries on from
    // whatever was played before.
    juce::AudioBuffer<float> render(const juce::AudioBuffer<float>& input, int blockSize,
                                    int numChannels)
    {
        return signals::renderInBlocks(input, blockSize,
                                       [&](juce::AudioBuffer<float>& block)
                                       { engine.process(block, numChannels); });
    }
};

// One channel of the pedal built straight from the core and the embedded blobs.
struct ReferenceChannel
{
    // The knobs are plain constants with no smoothing, so this matches only an engine whose
    // smoothers are at rest, one prepared after its knobs were set.
    grindle::PedalChain chain;
    grindle::ChannelResampler resampler;
    // Chosen once from the rate: 47999 Hz runs the chain directly, 48000 Hz goes through the
    // resampler.
    bool resampling;
    float gain, tone, level;

    ReferenceChannel(double rate, int blockSize, float g, float t, float l)
        : resampling(rate >= 48000.0), gain(g), tone(t), level(l)
    {
        chain.loadWeights(BinaryData::ts808_clip0_gru32_bin, BinaryData::ts808_clip0_gru32_binSize,
                          BinaryData::ts808_tone_gru16_bin, BinaryData::ts808_tone_gru16_binSize);
        chain.reset(gain, tone, level);
        if (resampling)
        {
            resampler.prepare(rate, blockSize);
            // Starts the resampler from the chain's resting output instead of zero. The chain is
            // therefore loaded and reset with the knobs before this point.
            resampler.reset(chain.restingOutput());
        }
    }

    void process(float* samples, int n)
    {
        // One sample at a time, as the chain's single-sample form steps it.
        auto pedal = [this](float* run, int count)
        {
            // Under the resampler the run holds converted samples, so count need not equal the n
            // that process was given.
            for (int i = 0; i < count; ++i)
                run[i] = chain.process(run[i], gain, tone, level);
        };
        if (resampling)
            resampler.process(samples, n, pedal);
        else
            pedal(samples, n);
    }
};

// Keeps the values a parameter reports, in order. JUCE reports them normalised to 0..1, which for
// the controls tested here equals the plain value.
struct ChangeRecorder : juce::AudioProcessorParameter::Listener
{
    std::vector<float> values;
    void parameterValueChanged(int, float value) override { values.push_back(value); }
    void parameterGestureChanged(int, bool) override {}
};
} // namespace

TEST_F(NeuralPedalEngineTest, ConstructionResetsThePedalControlsAndTellsTheHost)
{
    // The moved values all differ from the expected ones, so the reset has a real change to
    // report.
    const struct
    {
        const char* id;
        float moved;
        float expected;
    } controls[] = {
        {"p0", 0.9f, 0.5f}, {"p1", 0.1f, 0.5f}, {"p2", 0.2f, 1.0f}, {"pbypass", 1.0f, 0.0f}};

    for (const auto& c : controls)
    {
        signals::setPlain(parameters, c.id, c.moved);
        // Attached after the move above, so that only what the new engine's constructor does is
        // recorded.
        ChangeRecorder recorder;
        auto* parameter = findFlexyParameter(parameters, c.id);
        parameter->addListener(&recorder);
        NeuralPedalEngine another(parameters);
        parameter->removeListener(&recorder);

        EXPECT_FLOAT_EQ(parameter->value.load(), c.expected) << c.id;
        // Exactly one report: a silent reset fails, and so does a repeated one. Stopping here also
        // keeps values[0] from being read when nothing was recorded.
        ASSERT_EQ(recorder.values.size(), 1u) << c.id;
        EXPECT_FLOAT_EQ(recorder.values[0], c.expected) << c.id;
    }
}

TEST_F(NeuralPedalEngineTest, LatencyFollowsTheRateTable)
{
    // Oversampled, the half-band filters add their round trip in model-rate samples, and at the
    // resampled rates the band-limited conversion its own reach, the sum made a whole number of
    // host samples.
    constexpr int filters = grindle::FourTimesRate::latency;
    // The conversion's reach is fixed in model-rate samples, so the oversampled figure doubles
    // with the host rate: 232 at 88200 Hz becomes 464 at 176400 Hz, and 253 at 96000 Hz becomes
    // 506 at 192000 Hz.
    const struct
    {
        double rate;
        int latency;
        int oversampled;
    } table[] = {{22050, 0, filters}, {44100, 0, filters}, {47999, 0, filters}, {48000, 4, 48},
                 {88200, 6, 232},     {96000, 6, 253},     {176400, 10, 464},   {192000, 10, 506}};
    for (const auto& row : table)
        for (const bool on : {false, true})
        {
            const int latency = on ? row.oversampled : row.latency;
            // The mode must be set before prepare, whose return value is the latency for the mode
            // then in force.
            engine.setOversampled(on);
            EXPECT_EQ(engine.prepare(row.rate, 512), latency) << row.rate << " " << on;
            // The static table, the engine and the processor's report to the host must agree, or
            // the host would compensate for the wrong delay.
            EXPECT_EQ(grindle::StageTiming::latency(row.rate, on), latency) << row.rate;
            processor.setOversampledDrive(on);
            processor.prepareToPlay(row.rate, 512);
            EXPECT_EQ(processor.getLatencySamples(), latency) << row.rate << " " << on;
        }
}

// Both blobs in both channels, the mode chosen at 48000 Hz, and the smoothers starting at the
// knobs' current values: the engine must match a channel assembled by hand from the core.
TEST_F(NeuralPedalEngineTest, MatchesTheCoreChainInBothModesOnBothChannels)
{
    signals::setPlain(parameters, "p0", 0.8f);
    signals::setPlain(parameters, "p1", 0.2f);
    signals::setPlain(parameters, "p2", 0.7f);
    // The stored values, snapped to the parameters' steps.
    const float gain = findFlexyParameter(parameters, "p0")->value.load();
    const float tone = findFlexyParameter(parameters, "p1")->value.load();
    const float level = findFlexyParameter(parameters, "p2")->value.load();
    const int blockSize = 256;
    const auto input = signals::noise(2, 4 * blockSize, 0.5f, 1);

    // 47999 and 48000 sit on either side of the switch from direct running to resampling.
    for (const double rate : {22050.0, 44100.0, 47999.0, 48000.0, 96000.0, 192000.0})
    {
        SCOPED_TRACE(rate);
        engine.prepare(rate, blockSize);
        const auto output = render(input, blockSize, 2);

        for (int channel = 0; channel < 2; ++channel)
        {
            // A fresh reference for each channel: state shared between the engine's two channels
            // would show up as a mismatch.
            ReferenceChannel reference(rate, blockSize, gain, tone, level);
            juce::AudioBuffer<float> expected(input);
            for (int start = 0; start < expected.getNumSamples(); start += blockSize)
                reference.process(expected.getWritePointer(channel, start), blockSize);
            // Exact equality, though the engine gets whole blocks and the reference steps single
            // samples: a faster block form in the engine has to round identically.
            for (int i = 0; i < output.getNumSamples(); ++i)
                ASSERT_EQ(output.getSample(channel, i), expected.getSample(channel, i))
                    << "channel " << channel << " sample " << i;
        }
    }
}

// The footswitch from 0.5 on: the input delayed by the latency, so that the host's delay
// compensation and a partial mix stay right.
TEST_F(NeuralPedalEngineTest, BypassFromOneHalfDelaysTheInputByTheLatency)
{
    const auto input = signals::noise(2, 1024, 0.5f, 2);
    for (const bool fourTimes : {false, true})
        for (const double rate : {44100.0, 48000.0, 88200.0, 96000.0, 192000.0})
        {
            SCOPED_TRACE(rate);
            SCOPED_TRACE(fourTimes ? "four-times" : "base");
            engine.setOversampled(fourTimes);
            const struct
            {
                float bypass;
                bool processed;
            } cases[] = {{0.49f, true}, {0.5f, false}, {1.0f, false}};
            for (const auto& c : cases)
            {
                signals::setPlain(parameters, "pbypass", c.bypass);
                // Prepared after the footswitch is set, so that the engine starts in that state
                // and no crossfade mixes into the first samples.
                const int latency = engine.prepare(rate, 512);
                const auto output = render(input, 512, 2);
                // Counts matching samples over both channels. At 48000 Hz in the base mode the
                // latency is 4: samples 0 to 3 must be zero and sample 4 must equal input sample
                // 0.
                int delayed = 0;
                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < input.getNumSamples(); ++i)
                        delayed += output.getSample(channel, i) ==
                                   (i < latency ? 0.0f : input.getSample(channel, i - latency));
                // Bypassed, all 2048 samples must match; at 0.49 a single mismatch is enough to
                // show that the pedal is in.
                EXPECT_EQ(delayed == 2 * input.getNumSamples(), !c.processed) << c.bypass;
            }
        }
}

// A mono block must not move the second channel's networks, smoothers or rings: its next stereo
// block then sounds as if it were its first.
TEST_F(NeuralPedalEngineTest, OneChannelLeavesTheOtherAlone)
{
    const auto monoBlock = signals::noise(2, 512, 0.5f, 6);
    const auto stereoBlock = signals::noise(2, 512, 0.5f, 7);
    for (const double rate : {44100.0, 48000.0})
    {
        SCOPED_TRACE(rate);
        // A knob move once playing makes a second channel that ran along ramp differently.
        auto prepareAndMoveTone = [&]
        {
            signals::setPlain(parameters, "p1", 0.5f);
            engine.prepare(rate, 512);
            // One silent sample puts playback under way with the tone at 0.5. A change made before
            // the first block would be in force at once, leaving no ramp to compare.
            juce::AudioBuffer<float> first(2, 1);
            first.clear();
            engine.process(first, 2);
            signals::setPlain(parameters, "p1", 0.0f);
        };
        prepareAndMoveTone();
        juce::AudioBuffer<float> mono(monoBlock);
        engine.process(mono, 1);
        // The buffer has two channels but only one was asked for, so the second must come back
        // untouched.
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ(mono.getSample(1, i), monoBlock.getSample(1, i));
        juce::AudioBuffer<float> afterMono(stereoBlock);
        engine.process(afterMono, 2);

        prepareAndMoveTone();
        juce::AudioBuffer<float> fresh(stereoBlock);
        engine.process(fresh, 2);

        // Only the second channel is compared: the first has played 512 samples more in one run
        // than in the other.
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ(afterMono.getSample(1, i), fresh.getSample(1, i)) << i;
    }
}

TEST_F(NeuralPedalEngineTest, LevelFallsToSilenceFromThe177thSample)
{
    engine.prepare(44100.0, 512);
    juce::AudioBuffer<float> buffer(1, 512);
    buffer.clear();
    // Plays a block at full level first, so that the move to zero below ramps instead of applying
    // at once.
    engine.process(buffer, 1);
    signals::setPlain(parameters, "p2", 0.0f);
    for (int i = 0; i < 512; ++i)
        buffer.setSample(0, i, 0.3f);
    engine.process(buffer, 1);

    // Index 175 is the 176th sample, about 4 ms into the block. This line catches a ramp that ends
    // early, the loop below one that ends late or only creeps towards zero.
    EXPECT_NE(buffer.getSample(0, 175), 0.0f);
    for (int i = 176; i < 512; ++i)
        ASSERT_EQ(buffer.getSample(0, i), 0.0f) << i;
}

TEST_F(NeuralPedalEngineTest, DirectModeAddsNoDelay)
{
    engine.prepare(44100.0, 512);
    juce::AudioBuffer<float> silence(1, 512);
    silence.clear();
    engine.process(silence, 1);

    // Preparing again restores the starting state, so the two runs differ in nothing but the
    // impulse.
    engine.prepare(44100.0, 512);
    juce::AudioBuffer<float> impulse(1, 512);
    impulse.clear();
    impulse.setSample(0, 100, 0.5f);
    engine.process(impulse, 1);

    // Compared with the silent run, not with zero, because the pedal's resting output need not be
    // zero. A difference before sample 100 would mean leaked state, and none at sample 100 would
    // mean a delay.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(impulse.getSample(0, i), silence.getSample(0, i)) << i;
    EXPECT_NE(impulse.getSample(0, 100), silence.getSample(0, 100));
}

// Another oversampled stage, of a 16-unit drive network: both channels as a core chain given the
// same blobs; a blob of neither size is refused and leaves the stage as it was.
TEST_F(NeuralPedalEngineTest, RunsAnOversampledStageOfASmallerDriveNetwork)
{
    // A fixed seed gives the same weights on every run.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> dist(-0.3f, 0.3f);
    std::vector<float> drive(grindle::GruModel<16>::blobFloats), tone(drive.size());
    for (auto* blob : {&drive, &tone})
        for (auto& f : *blob)
            f = dist(rng);
    const int bytes = static_cast<int>(drive.size() * sizeof(float));
    ASSERT_TRUE(engine.loadOversampledStage(drive.data(), bytes, tone.data(), bytes));
    // One float short. Tried before rendering, so the comparison below also proves that the
    // refused call left the first blobs in place.
    EXPECT_FALSE(engine.loadOversampledStage(drive.data(), bytes - 4, tone.data(), bytes));
    engine.setOversampled(true);
    // At 44100 Hz no resampler is involved, so a bare chain can serve as the reference. Both sides
    // carry the half-band filters' delay, so samples are compared without an offset.
    engine.prepare(44100.0, 512);
    const auto input = signals::noise(2, 1024, 0.5f, 9);
    const auto output = render(input, 512, 2);

    grindle::PedalChain chain;
    ASSERT_TRUE(
        chain.loadWeights(BinaryData::ts808_clip0_gru32_bin, BinaryData::ts808_clip0_gru32_binSize,
                          BinaryData::ts808_tone_gru16_bin, BinaryData::ts808_tone_gru16_binSize));
    ASSERT_TRUE(chain.loadOversampledStage(drive.data(), bytes, tone.data(), bytes));
    chain.setOversampled(true);
    const float gain = findFlexyParameter(parameters, "p0")->value.load();
    const float toneKnob = findFlexyParameter(parameters, "p1")->value.load();
    const float level = findFlexyParameter(parameters, "p2")->value.load();
    for (int channel = 0; channel < 2; ++channel)
    {
        // One chain stands in for both channels in turn, so the reset has to clear all that the
        // previous channel left behind.
        chain.reset(gain, toneKnob, level);
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ(output.getSample(channel, i),
                      chain.process(input.getSample(channel, i), gain, toneKnob, level))
                << "channel " << channel << " sample " << i;
    }
}
