#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// JUCE's LV2 client tells the host a parameter's value only when the value changes, so a host
// that reads the plug-in's parameters (LV2 patch properties) otherwise never learns the values
// of a fresh instance or of a restored state. Called after either, this has the client send the
// host every parameter's current value with its next block. Other formats hear nothing of it: to
// a VST3 host it would be an edit by the user.
void announceValuesToLv2Host(juce::AudioProcessor& processor);
