/*
 * Builds the host's parameters from parameterTable, in the table's order, and finds them again by
 * ID.
 */
#include "ParameterLayout.h"

#include "FlexyParameter.h"

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (const auto& spec : parameterTable)
        layout.add(std::make_unique<FlexyParameter>(spec.id, spec.createdAs, spec.minimum,
                                                    spec.maximum, spec.defaultValue));
    return layout;
}

FlexyParameter* findFlexyParameter(juce::AudioProcessorValueTreeState& state,
                                   const juce::String& parameterID)
{
    // The cast turns a missing parameter and one of another class into the same null result.
    return dynamic_cast<FlexyParameter*>(state.getParameter(parameterID));
}
