#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// Runs the whole of the reader through a prepared plug-in, in blocks of at most maximumBlockSize
// samples whose lengths nextBlockSize() chooses, and writes the result. The plug-in's latency is
// removed: the output lines up with the input and has its length. progress(fraction) follows the
// work. Returns false if the writer fails.
bool renderThrough(juce::AudioPluginInstance& plugin, juce::AudioFormatReader& reader,
                   juce::AudioFormatWriter& writer, int maximumBlockSize,
                   const std::function<int()>& nextBlockSize,
                   const std::function<void(double)>& progress);
