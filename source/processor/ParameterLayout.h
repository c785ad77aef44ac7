#pragma once

#include "ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

class FlexyParameter;

// The seven parameters in host order.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

// The parameter with this ID, or null when it is missing or of another class.
FlexyParameter* findFlexyParameter(juce::AudioProcessorValueTreeState& state,
                                   const juce::String& parameterID);
