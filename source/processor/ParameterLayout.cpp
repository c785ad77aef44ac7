#include "ParameterLayout.h"

#include "FlexyParameter.h"

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add(
        std::make_unique<FlexyParameter>(ParameterIds::preGain, "Pre Gain", -48.0f, 48.0f, 0.0f),
        std::make_unique<FlexyParameter>(ParameterIds::postGain, "Post Gain", -48.0f, 48.0f, 0.0f),
        std::make_unique<FlexyParameter>(ParameterIds::dryWet, "Dry/Wet", 0.0f, 100.0f, 100.0f),
        std::make_unique<FlexyParameter>(ParameterIds::bypass, "Bypass", 0.0f, 1.0f, 0.0f),
        std::make_unique<FlexyParameter>(ParameterIds::gain, "Parameter 1", 0.0f, 1.0f, 0.5f),
        std::make_unique<FlexyParameter>(ParameterIds::tone, "Parameter 2", 0.0f, 1.0f, 0.5f),
        std::make_unique<FlexyParameter>(ParameterIds::level, "Parameter 3", 0.0f, 1.0f, 1.0f));
    return layout;
}

FlexyParameter* findFlexyParameter(juce::AudioProcessorValueTreeState& state,
                                   const juce::String& parameterID)
{
    return dynamic_cast<FlexyParameter*>(state.getParameter(parameterID));
}
