#pragma once

#include "BypassCrossfade.h"
#include "PedalChain.h"
#include "StageTiming.h"
#include "rate/ChannelResampler.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

class FlexyParameter;

// The pedal of one plug-in instance: per channel the drive network, the tone network and the level,
// run at the networks' own rate of 44100 Hz, or directly at host rates below 48000 Hz.
class NeuralPedalEngine
{
public:
    static constexpr int maxChannels = 2;

    // Finds and names the four pedal parameters, sets them to their defaults and loads the
    // networks. The parameters must outlive the engine.
    explicit NeuralPedalEngine(juce::AudioProcessorValueTreeState& parameters);

    // Chooses direct or resampling mode and resets; returns the latency in host samples, the
    // stage's StageTiming::latency.
    int prepare(double sampleRate, int maximumBlockSize);

    // Chooses the drive stage run at four times the model rate, whose filters add latency, with a
    // band-limited conversion at the rates that are resampled; takes effect at the next prepare.
    // Off unless asked for.
    void setOversampled(bool on) { oversampled = on; }
    bool isOversampled() const { return oversampled; }

    // Chooses the instruction set of every channel's networks (the best the processor has unless
    // asked); false, and no change, if the processor lacks it. Call it off the audio thread.
    bool useSimdLevel(grindle::SimdLevel simdLevel);

    // Gives every channel the oversampled stage of these blobs in place of the shipped one, as
    // PedalChain::loadOversampledStage does; false, and no change, for a blob it refuses. Call it
    // off the audio thread, before prepare.
    bool loadOversampledStage(const void* driveBlob, int driveBytes, const void* toneBlob,
                              int toneBytes);

    // Restarts every channel as prepare did, without allocating, in tens of microseconds: rings and
    // positions cleared, the networks at rest for the current knobs, the smoothers at the knobs.
    // The first block after it starts at the knobs as they are then.
    void reset();

    // Runs channels 0 to numChannels - 1 of the buffer through the pedal, in place. While the
    // footswitch is off they come out delayed by the latency instead, and the pedal runs on
    // behind it, as a circuit behind a buffered switch does.
    void process(juce::AudioBuffer<float>& buffer, int numChannels);

private:
    void start();
    void processChannel(int channel, float* samples, int numSamples);
    void processStereo(float* left, float* right, int numSamples);

    FlexyParameter& gain;
    FlexyParameter& tone;
    FlexyParameter& level;
    FlexyParameter& bypass;
    bool directMode = true;
    bool oversampled = false;
    bool startPending = true;
    std::array<grindle::PedalChain, maxChannels> chains;
    std::array<grindle::ChannelResampler, maxChannels> resamplers;
    grindle::BypassCrossfade footswitch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NeuralPedalEngine)
};
