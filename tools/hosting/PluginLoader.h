#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Loads a plug-in bundle the way a host does, through JUCE's hosting of the bundle's format (VST3,
// or LV2 where the hosting is built with it). Use it on the message thread with JUCE initialised
// (juce::ScopedJuceInitialiser_GUI).
class PluginLoader
{
public:
    // The bundle's audio effect, or null with the reason in `error`.
    std::unique_ptr<juce::AudioPluginInstance> load(const juce::File& bundle, double sampleRate,
                                                    int blockSize, juce::String& error);

private:
    juce::VST3PluginFormat vst3;
#if JUCE_PLUGINHOST_LV2
    // Made on first use: it reads every LV2 bundle installed on the machine.
    std::unique_ptr<juce::LV2PluginFormat> lv2;
#endif
};
