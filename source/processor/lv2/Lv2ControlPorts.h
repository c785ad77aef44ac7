#pragma once

#include "Lv2Ports.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

class FlexyParameter;

// The seven parameters' control ports. Each block hands the parameters the values the host has
// changed since the block before, and only those: a value the plug-in set itself (its editor, a
// restored state) stays until the host moves its control again.
class Lv2ControlPorts
{
public:
    explicit Lv2ControlPorts(juce::AudioProcessorValueTreeState& parameters);

    void connect(std::uint32_t port, const float* data);

    // Audio thread: no allocation, no lock.
    void readFromHost();

    // After a state saved before the parameters were ports: the host's values of the next block
    // are taken as seen, not applied, so that the parameters keep what the state held.
    void keepParameterValues() { keepPending.store(true); }

    // Off the audio thread, before the state is saved: tells the parameters' listeners (the state
    // tree among them) of every value the host changed.
    void announceHostChanges();

    // Any thread: the value the parameter's port held when last read; NaN before the first block.
    float hostValue(std::uint32_t index) const { return seen[index].load(); }

private:
    std::array<FlexyParameter*, Lv2Ports::parameterCount> parameters{};
    std::array<const float*, Lv2Ports::parameterCount> ports{};
    std::array<std::atomic<float>, Lv2Ports::parameterCount> seen{};
    std::array<std::atomic<bool>, Lv2Ports::parameterCount> changed{};
    std::atomic<bool> keepPending{false};
};
