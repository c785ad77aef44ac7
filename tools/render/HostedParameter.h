#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Sets the hosted plug-in's parameter with the plug-in's own ID ("p0", "pregain", ...) to a plain
// value (dB, percent, 0..1). Returns the reason for refusing, or an empty string.
juce::String setHostedParameter(juce::AudioPluginInstance& plugin, const juce::String& id,
                                float plainValue);
