#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The parameter IDs are the contract between processor, engine, editor and saved state.
namespace ParameterIds
{
inline constexpr const char* preGain = "pregain";
inline constexpr const char* postGain = "postgain";
inline constexpr const char* dryWet = "drywet";
inline constexpr const char* bypass = "pbypass";
inline constexpr const char* gain = "p0";
inline constexpr const char* tone = "p1";
inline constexpr const char* level = "p2";
} // namespace ParameterIds

class FlexyParameter;

// The seven parameters in host order.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

// The parameter with this ID, or null when it is missing or of another class.
FlexyParameter* findFlexyParameter(juce::AudioProcessorValueTreeState& state,
                                   const juce::String& parameterID);
