/*
 * Runs blocks of samples through a drive network and then a tone network, with the drive network
 * stepped either once or four times per sample. Loading weights tabulates the drive network's
 * resting states over the knob range. From that table reset works out the states and output that
 * silence settles to, and startAtRest puts them into the networks and filters. A block first runs
 * through the kernels whole; settle then applies the levels and reruns whatever follows a
 * non-finite sample. New weights or a mode change drop the kept rest, so reset has to follow
 * before the next block.
 */
#include "PedalChain.h"

#include "network/RestingState.h"

#include <cmath>

namespace grindle
{

PedalChain::PedalChain()
    : chainStep(chainStepFor(bestSimdLevel())), pair(pairKernelsFor(bestSimdLevel()))
{
    // Networks without weights rest at zero.
    driveRests.fill(DriveModel::HiddenVector::Zero());
    driveX4.rests.fill(DriveModel::HiddenVector::Zero());
    smallDriveX4.rests.fill(GruModel<toneHiddenSize>::HiddenVector::Zero());
    fourTimes.reset(0.0f);
}

template <int H> void PedalChain::findRests(GruModel<H>& model, RestTable<H>& rests)
{
    // Each step starts from the one before: neighbouring knob values rest close together.
    typename GruModel<H>::HiddenVector guess = GruModel<H>::HiddenVector::Zero();
    // The end is included, so the table has knobSteps + 1 entries and restFor can read the one
    // above its lower neighbour even at full gain.
    for (int k = 0; k <= knobSteps; ++k)
    {
        guess = restingState(model, 0.0f, static_cast<float>(k) * knobStep, guess);
        rests[static_cast<std::size_t>(k)] = guess;
    }
    model.resetState();
}

bool PedalChain::loadWeights(const void* driveBlob, int driveBytes, const void* toneBlob,
                             int toneBytes)
{
    if (!drive.loadWeights(driveBlob, driveBytes) || !toneStage.loadWeights(toneBlob, toneBytes))
        return false;
    findRests(drive, driveRests);
    // NaN equals nothing, so the comparison in reset fails and the rest is computed afresh even if
    // the knobs have not moved.
    restGain = restTone = std::numeric_limits<float>::quiet_NaN();
    return true;
}

template <int H> bool PedalChain::load(FourTimesDrive<H>& stage, const void* blob, int bytes)
{
    if (!stage.model.loadWeights(blob, bytes))
        return false;
    findRests(stage.model, stage.rests);
    return true;
}

bool PedalChain::loadOversampledStage(const void* driveBlob, int driveBytes, const void* toneBlob,
                                      int toneBytes)
{
    // The blob's size alone picks the drive network: exactly the size of a toneHiddenSize model
    // means the small one, anything else goes to the large one, whose loader then accepts or
    // refuses it.
    const bool smallBlob = driveBytes == GruModel<toneHiddenSize>::blobBytes;
    const bool loaded = smallBlob ? load(smallDriveX4, driveBlob, driveBytes)
                                  : load(driveX4, driveBlob, driveBytes);
    if (!loaded || !toneX4.loadWeights(toneBlob, toneBytes))
        return false;
    // Switched only once both networks have loaded, since this flag decides which drive stage
    // every later call runs.
    small = smallBlob;
    restGain = restTone = std::numeric_limits<float>::quiet_NaN();
    return true;
}

void PedalChain::setOversampled(bool on)
{
    if (on == oversampled)
        return;
    oversampled = on;
    // Both modes share toneAtRest and restOutput, so values found in one mode must not pass for
    // the other's, even at the same gain and tone.
    restGain = restTone = std::numeric_limits<float>::quiet_NaN();
}

template <int H>
typename GruModel<H>::HiddenVector PedalChain::restFor(const RestTable<H>& rests, float gain)
{
    // Written as a negation so that NaN also takes the first entry instead of reaching the cast to
    // int below.
    if (!(gain > 0.0f))
        return rests.front();
    const float position = std::min(gain, 1.0f) * static_cast<float>(knobSteps);
    // At gain 1 the position equals knobSteps; the cap makes below knobSteps - 1 and above 1,
    // which picks the last entry without reading past it.
    const int below = std::min(static_cast<int>(position), knobSteps - 1);
    const float above = position - static_cast<float>(below);
    // Knob values sit on the steps up to float rounding; between steps the states are close
    // enough to a straight line for the networks to settle the difference unheard.
    if (above < 1e-3f)
        return rests[static_cast<std::size_t>(below)];
    if (above > 1.0f - 1e-3f)
        return rests[static_cast<std::size_t>(below + 1)];
    return rests[static_cast<std::size_t>(below)] * (1.0f - above) +
           rests[static_cast<std::size_t>(below + 1)] * above;
}

void PedalChain::reset(float gain, float tone, float level)
{
    // From a zero state the networks drift to their resting output over up to a third of a
    // second, which sounds as a thump at every start: they start where silence leaves them.
    smoothedGain = gain;
    smoothedTone = tone;
    smoothedLevel = level;
    // Level is not part of the key because it only scales restOutput at the end. With gain and
    // tone unchanged, the search for the resting state is skipped and the kept states are used
    // again.
    if (!(gain == restGain && tone == restTone))
    {
        float driven;
        if (oversampled)
        {
            drivenAtRest = small ? settleAt(smallDriveX4, gain) : settleAt(driveX4, gain);
            driven = FourTimesRate::restingOutput(drivenAtRest);
        }
        else
        {
            driveAtRest = restFor<driveHiddenSize>(driveRests, gain);
            drive.setState(driveAtRest);
            driven = drive.forward(0.0f, gain);
        }
        ToneModel& toneModel = oversampled ? toneX4 : toneStage;
        toneAtRest = restingState(toneModel, driven, 1.0f - tone);
        toneModel.setState(toneAtRest);
        restOutput = toneModel.forward(driven, 1.0f - tone);
        restGain = gain;
        restTone = tone;
    }
    // The forward calls that measured the resting outputs also moved the networks one step on, so
    // the states are put back here, whether or not they were just computed.
    startAtRest();
    resting = level * restOutput;
}

// Returns the network's output at rest for this gain and keeps the state in stage.atRest. The
// model itself ends one step further; startAtRest sets it back.
template <int H> float PedalChain::settleAt(FourTimesDrive<H>& stage, float gain)
{
    stage.atRest = restFor<H>(stage.rests, gain);
    stage.model.setState(stage.atRest);
    return stage.model.forward(0.0f, gain);
}

// Uses the states kept by the last reset without searching again, which lets levelUntilPoisoned
// call it in the middle of a block.
void PedalChain::startAtRest()
{
    if (!oversampled)
        drive.setState(driveAtRest);
    else if (small)
        smallDriveX4.model.setState(smallDriveX4.atRest);
    else
        driveX4.model.setState(driveX4.atRest);
    (oversampled ? toneX4 : toneStage).setState(toneAtRest);
    fourTimes.reset(drivenAtRest);
    coupling.reset();
    groundLeg.reset();
}

bool PedalChain::useSimdLevel(SimdLevel level)
{
    // Checked before anything changes, so a refused level leaves all the kernels as they were.
    if (!isSupported(level))
        return false;
    drive.useSimdLevel(level);
    driveX4.model.useSimdLevel(level);
    smallDriveX4.model.useSimdLevel(level);
    toneStage.useSimdLevel(level);
    toneX4.useSimdLevel(level);
    chainStep = chainStepFor(level);
    pair = pairKernelsFor(level);
    driveX4.kernels = fourTimesKernelsFor<driveHiddenSize>(level);
    smallDriveX4.kernels = fourTimesKernelsFor<toneHiddenSize>(level);
    return true;
}

void PedalChain::runNetworks(float* out, int n)
{
    runFrom(out, 0, n);
    settle(out, n);
}

void PedalChain::settle(float* out, int n)
{
    // With n = 64 and a NaN at sample 10, samples 0 to 9 are scaled, 10 becomes zero, and 11 to 63
    // are run again from rest and checked in turn. The rerun overwrites unscaled outputs, so no
    // sample gets its level twice.
    for (int first = levelUntilPoisoned(out, 0, n); first < n;
         first = levelUntilPoisoned(out, first, n))
        runFrom(out, first, n);
}

void PedalChain::runPair(PedalChain& a, PedalChain& b, float* outA, float* outB, int n)
{
    // The paired kernels step both channels through networks of the same shape, so channels that
    // differ in mode or drive size run one after the other.
    if (a.oversampled != b.oversampled || (a.oversampled && a.small != b.small))
    {
        a.runNetworks(outA, n);
        b.runNetworks(outB, n);
        return;
    }
    if (a.oversampled && a.small)
        runOversampledPair(&PedalChain::smallDriveX4, a, b, outA, outB, n);
    else if (a.oversampled)
        runOversampledPair(&PedalChain::driveX4, a, b, outA, outB, n);
    else
        a.pair.chain(a.drive.view(), a.toneStage.view(),
                     {a.inputs, a.driveConditions, a.toneConditions, outA, n}, b.drive.view(),
                     b.toneStage.view(), {b.inputs, b.driveConditions, b.toneConditions, outB, n});
    // Each channel is checked by itself: a bad sample in one reruns that channel alone and leaves
    // the other's state untouched.
    a.settle(outA, n);
    b.settle(outB, n);
}

template <int H>
void PedalChain::runOversampledPair(FourTimesDrive<H> PedalChain::*stage, PedalChain& a,
                                    PedalChain& b, float* outA, float* outB, int n)
{
    // As runOversampled, with the two channels' high-rate steps side by side.
    PedalChain* const chains[2] = {&a, &b};
    float* const outs[2] = {outA, outB};
    const FourTimesKernels& kernels = (a.*stage).kernels;
    const GruView drives[2] = {(a.*stage).model.view(), (b.*stage).model.view()};
    const GruView tones[2] = {a.toneX4.view(), b.toneX4.view()};
    const GruView* const drive[2] = {&drives[0], &drives[1]};
    const GruView* const tone[2] = {&tones[0], &tones[1]};
    float driven[2] = {};
    for (int i = 0; i < n; ++i)
    {
        // The networks hear one set of four values, and their output is added to the other set
        // before the filter brings it back to one sample.
        float four[2][4], heard[2][4];
        for (int c = 0; c < 2; ++c)
            chains[c]->upAt(i, four[c], heard[c]);
        const float conditions[2] = {a.driveConditions[i], b.driveConditions[i]};
        float y[2][4];
        // The tone step lags by one sample: step i finishes output i - 1 from the driven value of
        // the round before. At i = 0 nothing is waiting yet, so there is no output to write.
        if (i > 0)
            kernels.pairFourSteps(drive, tone, heard, conditions, driven,
                                  {a.toneConditions[i - 1], b.toneConditions[i - 1]}, y,
                                  {outA + i - 1, outB + i - 1});
        else
            kernels.pairFourSteps(drive, tone, heard, conditions, driven, {0.0f, 0.0f}, y,
                                  {nullptr, nullptr});
        for (int c = 0; c < 2; ++c)
            for (int k = 0; k < 4; ++k)
                four[c][k] += y[c][k];
        for (int c = 0; c < 2; ++c)
            driven[c] = chains[c]->fourTimes.down(four[c]);
    }
    // The last sample's tone step has no following drive step to run beside. Taking it here leaves
    // nothing pending between blocks.
    for (int c = 0; c < 2; ++c)
        outs[c][n - 1] = chains[c]->toneX4.forward(driven[c], chains[c]->toneConditions[n - 1]);
}

// Needs first < n, because the oversampled path writes out[n - 1] even if its loop never runs.
void PedalChain::runFrom(float* out, int first, int n)
{
    if (oversampled && small)
        runOversampled(smallDriveX4, out, first, n);
    else if (oversampled)
        runOversampled(driveX4, out, first, n);
    else
        chainStep(drive.view(), toneStage.view(),
                  {inputs + first, driveConditions + first, toneConditions + first, out + first,
                   n - first});
}

// Scales outputs from first on and returns the index to resume at, or n when the rest of the block
// is finite. It reads inputs after writing out, so the two must not overlap.
int PedalChain::levelUntilPoisoned(float* out, int first, int n)
{
    for (int i = first; i < n; ++i)
    {
        out[i] *= levels[i];
        if (!std::isfinite(out[i]) || !std::isfinite(inputs[i]))
        {
            // A NaN stays in the networks' state for good, and an infinite input drives every
            // gate to its end, from which they take a third of a second to come back: after
            // either, start them at rest again from the next sample. What the networks computed
            // beyond this one came from the poisoned state.
            startAtRest();
            out[i] = 0.0f;
            return i + 1;
        }
    }
    return n;
}

template <int H>
void PedalChain::runOversampled(FourTimesDrive<H>& stage, float* out, int first, int n)
{
    // Each sample's tone step runs beside the first of the next sample's four drive steps.
    float driven = 0.0f;
    for (int i = first; i < n; ++i)
    {
        const float condition = driveConditions[i];
        float four[4], heard[4];
        upAt(i, four, heard);
        // The first sample of a run has no tone step waiting, so its drive step goes alone; this
        // also holds when settle restarts in mid-block.
        four[0] += i > first ? stage.kernels.driveBesideTone(stage.model.view(), toneX4.view(),
                                                             heard[0], condition, driven,
                                                             toneConditions[i - 1], out + i - 1)
                             : stage.model.forward(heard[0], condition);
        // These steps cannot run side by side, as each one starts from the state the one before it
        // left.
        for (int k = 1; k < 4; ++k)
            four[k] += stage.model.forward(heard[k], condition);
        driven = fourTimes.down(four);
    }
    out[n - 1] = toneX4.forward(driven, toneConditions[n - 1]);
}

} // namespace grindle
