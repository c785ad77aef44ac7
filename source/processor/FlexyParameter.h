#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

// A float parameter like juce::AudioParameterFloat whose display name can be reassigned after
// construction: the engine renames its pedal controls before any host sees them.
class FlexyParameter : public juce::RangedAudioParameter
{
public:
    FlexyParameter(const juce::String& parameterID, const juce::String& parameterName,
                   float minValue, float maxValue, float defaultValue);

    float getValue() const override;
    void setValue(float newValue) override;
    float getDefaultValue() const override;
    juce::String getName(int maximumStringLength) const override;
    int getNumSteps() const override;
    juce::String getText(float normalisedValue, int maximumStringLength) const override;
    float getValueForText(const juce::String& text) const override;
    bool isAutomatable() const override;
    const juce::NormalisableRange<float>& getNormalisableRange() const override;

    // Called after every setValue with the stored plain value.
    virtual void valueChanged(float newValue);

    juce::NormalisableRange<float> range;
    juce::String displayName;
    bool automatable = true;
    // Plain units (dB, percent or 0..1); read lock-free by the audio thread.
    std::atomic<float> value;
    const float defaultValue;
    std::function<juce::String(float, int)> stringFromValueFunction;
    std::function<float(const juce::String&)> valueFromStringFunction;

    static constexpr float step = 0.01f;
};
