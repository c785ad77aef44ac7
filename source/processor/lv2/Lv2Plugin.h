#pragma once

#include "Lv2ControlPorts.h"

#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class TheGrindleAudioProcessor;

// One instance of the LV2 plug-in: the processor, its ports and its state, driven by the calls of
// LV2's descriptor.
class Lv2Plugin
{
public:
    // `map` may be null: the host then gets no state.
    Lv2Plugin(double sampleRate, int maximumBlockLength, const LV2_URID_Map* map);
    ~Lv2Plugin();

    void connect(std::uint32_t port, void* data);
    void activate();
    // Audio thread: no allocation, no lock, no system call.
    void run(std::uint32_t sampleCount);

    LV2_State_Status save(LV2_State_Store_Function store, LV2_State_Handle handle);
    LV2_State_Status restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

    TheGrindleAudioProcessor& processor() { return *audioProcessor; }
    const Lv2ControlPorts& controlPorts() const { return controls; }

    // The longest block a host that names none is assumed to send; longer ones are processed
    // in pieces all the same.
    static constexpr int fallbackBlockLength = 4096;

private:
    std::unique_ptr<TheGrindleAudioProcessor> audioProcessor;
    Lv2ControlPorts controls;
    const float* inputs[2] = {};
    float* outputs[2] = {};
    const float* enabled = nullptr;
    float* latency = nullptr;
    juce::MidiBuffer noMidi;
    LV2_URID stateKey = 0;
    LV2_URID portValuesKey = 0;
    LV2_URID stringType = 0;
    LV2_URID boolType = 0;
};
