#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Every format's hosting keeps the plug-in's own state block inside a wrapper of its own: these
// take the block out and put it back, so that a state saved through one format loads in another.

// The plug-in's own state block, or an empty block if the wrapper holds none.
juce::MemoryBlock pluginState(juce::AudioPluginInstance& plugin);

// Hands the plug-in a block that pluginState took from an instance of any format. False if this
// instance's wrapper has no place for it.
bool restorePluginState(juce::AudioPluginInstance& plugin, const juce::MemoryBlock& state);
