#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Loads a VST3 bundle the way a host does, through JUCE's VST3 hosting. Use it on the message
// thread with JUCE initialised (juce::ScopedJuceInitialiser_GUI).
class PluginLoader
{
public:
    // The bundle's audio effect, or null with the reason in `error`.
    std::unique_ptr<juce::AudioPluginInstance> load(const juce::File& bundle, double sampleRate,
                                                    int blockSize, juce::String& error);

private:
    juce::VST3PluginFormat format;
};
