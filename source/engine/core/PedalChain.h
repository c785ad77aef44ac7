#pragma once

#include "StepToward.h"
#include "network/GruKernels.h"
#include "network/GruModel.h"
#include "oversampling/FourTimesRate.h"
#include "oversampling/GroundLeg.h"
#include "oversampling/InputCoupling.h"

#include <algorithm>
#include <array>
#include <limits>

namespace grindle
{

// One channel's pedal: drive network, tone network and level, with the knobs smoothed per sample.
// Oversampled, the drive stage is a network of its own run at four times the rate between
// half-band filters, so that the harmonics it makes above the model rate's Nyquist do not fold
// back, fed through the input couplings it was trained behind, hearing the current into the
// clipping stage's ground leg and adding its output to the op-amp's + input, and followed by a
// tone network of its own, fitted to the stage heard through ideal converters rather than to the
// linearly interpolated input the other learned, whose treble droops.
class PedalChain
{
public:
    // Per-sample step of the Gain and Tone smoothers; Level moves 50 times faster.
    static constexpr float smoothingStep = 1.0f / 8820.0f;
    static constexpr float levelStep = smoothingStep * 50.0f;
    // Samples smoothed ahead and handed to the networks at once.
    static constexpr int chunkSize = 64;

    struct Knobs
    {
        float gain, tone, level;
    };

    PedalChain();

    // Loads both networks from their blobs and works out where silence leaves the drive network
    // at every Gain step, a few milliseconds of work kept off the audio thread. False, and no
    // change to a network whose blob is refused, for a blob of the wrong size.
    bool loadWeights(const void* driveBlob, int driveBytes, const void* toneBlob, int toneBytes);

    // Loads the networks of the oversampled stage, as loadWeights does the others. The drive
    // network's size is its blob's: the tone network's, as the shipped one is (with two inputs
    // too), or the base drive network's.
    bool loadOversampledStage(const void* driveBlob, int driveBytes, const void* toneBlob,
                              int toneBytes);

    // Chooses the drive stage; takes effect at the next reset, which the caller makes.
    void setOversampled(bool on);
    bool isOversampled() const { return oversampled; }

    // What the oversampled drive stage delays the signal by, in samples at the chain's rate.
    static constexpr int oversampledLatency = FourTimesRate::latency;

    // Starts the smoothers at the given knob values and both networks at rest: in the state that
    // silence leaves them in at these values. Allocates nothing and takes microseconds, so hosts
    // may call it on the audio thread.
    void reset(float gain, float tone, float level);

    // What the chain outputs for silence since the last reset.
    float restingOutput() const { return resting; }

    // Chooses the instruction set of both networks; false, and no change, if the CPU lacks it.
    bool useSimdLevel(SimdLevel level);

    // Runs count samples through the pedal in place. knobs() returns the current targets and is
    // called once per sample, in order.
    template <class KnobSource> void process(float* samples, int count, KnobSource&& knobs)
    {
        process(samples, nullptr, count, knobs);
    }

    // As process, the oversampled stage given its input already at four times the rate, four
    // samples per output into samples, when fourTimesIn is not null.
    template <class KnobSource>
    void process(float* samples, const float* fourTimesIn, int count, KnobSource&& knobs)
    {
        for (int done = 0; done < count; done += chunkSize)
        {
            const int n = std::min(chunkSize, count - done);
            float* s = samples + done;
            takeFourTimes(fourTimesIn, done);
            for (int i = 0; i < n; ++i)
                take(i, inputAt(s, i), knobs());
            runNetworks(s, n);
        }
    }

    // Two channels' pedals, a on samplesA and b on samplesB, with one knobs() call per sample for
    // both: the same bits as a.process and b.process given the same targets. Their networks run
    // side by side while both run the same drive stage.
    template <class KnobSource>
    static void processPair(PedalChain& a, PedalChain& b, float* samplesA, float* samplesB,
                            int count, KnobSource&& knobs)
    {
        processPair(a, b, samplesA, samplesB, nullptr, nullptr, count, knobs);
    }

    // As processPair, with the four-times-rate inputs process takes.
    template <class KnobSource>
    static void processPair(PedalChain& a, PedalChain& b, float* samplesA, float* samplesB,
                            const float* fourTimesA, const float* fourTimesB, int count,
                            KnobSource&& knobs)
    {
        for (int done = 0; done < count; done += chunkSize)
        {
            const int n = std::min(chunkSize, count - done);
            a.takeFourTimes(fourTimesA, done);
            b.takeFourTimes(fourTimesB, done);
            for (int i = 0; i < n; ++i)
            {
                const Knobs target = knobs();
                a.take(i, a.inputAt(samplesA + done, i), target);
                b.take(i, b.inputAt(samplesB + done, i), target);
            }
            runPair(a, b, samplesA + done, samplesB + done, n);
        }
    }

    // One sample with the given knob targets.
    float process(float s, float gain, float tone, float level)
    {
        process(&s, 1, [&] { return Knobs{gain, tone, level}; });
        return s;
    }

    const DriveModel& driveModel() const { return drive; }
    // The oversampled stage's drive network of either size; the one in use is the last loaded.
    const DriveModel& oversampledDriveModel() const { return driveX4.model; }
    const GruModel<toneHiddenSize>& smallOversampledDriveModel() const
    {
        return smallDriveX4.model;
    }
    const ToneModel& toneModel() const { return toneStage; }
    const ToneModel& oversampledToneModel() const { return toneX4; }

private:
    // Knob values come in steps of 0.01; the drive network's resting states are kept per step.
    static constexpr int knobSteps = 100;
    static constexpr float knobStep = 0.01f;

    template <int H>
    using RestTable = std::array<typename GruModel<H>::HiddenVector, knobSteps + 1>;

    // The oversampled stage's drive network of H units, where silence leaves it at every Gain
    // step and at the last reset, and the kernels that step it.
    template <int H> struct FourTimesDrive
    {
        GruModel<H> model;
        RestTable<H> rests{};
        typename GruModel<H>::HiddenVector atRest = GruModel<H>::HiddenVector::Zero();
        FourTimesKernels kernels = fourTimesKernelsFor<H>(bestSimdLevel());
    };

    // Smooths toward the targets and holds sample s of the chunk, at position i.
    void take(int i, float s, const Knobs& target)
    {
        smoothedGain = stepToward(smoothedGain, target.gain, smoothingStep);
        driveConditions[i] = smoothedGain;
        smoothedTone = stepToward(smoothedTone, target.tone, smoothingStep);
        toneConditions[i] = 1.0f - smoothedTone;
        smoothedLevel = stepToward(smoothedLevel, target.level, levelStep);
        levels[i] = smoothedLevel;
        inputs[i] = s;
    }
    void takeFourTimes(const float* given, int done)
    {
        fourTimesInput = given != nullptr ? given + 4 * done : nullptr;
    }
    // Sample i of the chunk; given at four times the rate, the sum of its four, which the networks
    // do not read but which marks a poisoned input as one would.
    float inputAt(const float* s, int i) const
    {
        if (fourTimesInput == nullptr)
            return s[i];
        const float* four = fourTimesInput + 4 * i;
        return four[0] + four[1] + four[2] + four[3];
    }
    // The op-amp's + input at the four high-rate steps of sample i of the chunk (given, or brought
    // up from the model rate, then through the input couplings), and what the drive network hears
    // of it.
    void upAt(int i, float (&plus)[4], float (&heard)[4])
    {
        if (fourTimesInput == nullptr)
            fourTimes.up(inputs[i], plus);
        else
            std::copy_n(fourTimesInput + 4 * i, 4, plus);
        for (int k = 0; k < 4; ++k)
        {
            plus[k] = coupling.process(plus[k]);
            heard[k] = groundLeg.process(plus[k]);
        }
    }
    void runNetworks(float* out, int n);
    static void runPair(PedalChain& a, PedalChain& b, float* outA, float* outB, int n);
    template <int H>
    static void runOversampledPair(FourTimesDrive<H> PedalChain::*stage, PedalChain& a,
                                   PedalChain& b, float* outA, float* outB, int n);
    // The networks over samples first to n - 1 of the chunk.
    void runFrom(float* out, int first, int n);
    // Applies the level to the networks' output; after a poisoned sample, restarts them and runs
    // them again from the next.
    void settle(float* out, int n);
    // Applies the level from first on; at a poisoned sample restarts the networks and returns the
    // sample after it, else returns n.
    int levelUntilPoisoned(float* out, int first, int n);
    template <int H> void runOversampled(FourTimesDrive<H>& stage, float* out, int first, int n);
    void startAtRest();
    template <int H> static bool load(FourTimesDrive<H>& stage, const void* blob, int bytes);
    // Puts the stage's drive network where silence leaves it at gain; returns its output there.
    template <int H> static float settleAt(FourTimesDrive<H>& stage, float gain);
    template <int H> static void findRests(GruModel<H>& model, RestTable<H>& rests);
    template <int H>
    static typename GruModel<H>::HiddenVector restFor(const RestTable<H>& rests, float gain);

    DriveModel drive;
    FourTimesDrive<driveHiddenSize> driveX4;
    FourTimesDrive<toneHiddenSize> smallDriveX4;
    // Whether the oversampled stage runs smallDriveX4 rather than driveX4.
    bool small = false;
    FourTimesRate fourTimes;
    InputCoupling coupling;
    GroundLeg groundLeg;
    bool oversampled = false;
    ToneModel toneStage;
    ToneModel toneX4;
    ChainStepFunction chainStep;
    PairKernels pair;
    float smoothedGain = 0.0f;
    float smoothedTone = 0.0f;
    float smoothedLevel = 0.0f;
    float resting = 0.0f;
    DriveModel::HiddenVector driveAtRest = DriveModel::HiddenVector::Zero();
    ToneModel::HiddenVector toneAtRest = ToneModel::HiddenVector::Zero();
    RestTable<driveHiddenSize> driveRests{};
    // The oversampled drive network's output at rest, which fills the way down's history.
    float drivenAtRest = 0.0f;
    // The knobs the resting states were last found for: a reset at the same knobs only copies.
    float restGain = std::numeric_limits<float>::quiet_NaN();
    float restTone = std::numeric_limits<float>::quiet_NaN();
    float restOutput = 0.0f;
    float inputs[chunkSize] = {};
    float driveConditions[chunkSize] = {};
    float toneConditions[chunkSize] = {};
    float levels[chunkSize] = {};
    // The current chunk's four-times-rate input, or null.
    const float* fourTimesInput = nullptr;
};

} // namespace grindle
