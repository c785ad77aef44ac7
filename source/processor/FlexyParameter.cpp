/*
 * Keeps a parameter's value in plain units and converts to and from the host's 0..1 scale at each
 * call. Values pass through the range's snapping on the way in and out, so host, text and audio
 * code meet on the same 0.01 grid. Text goes through two replaceable functions set up by the
 * constructor.
 */
#include "FlexyParameter.h"

#include <cmath>

namespace
{
int decimalPlacesFor(float interval)
{
    int places = 7;
    if (interval == 0.0f)
        return places;
    if (juce::approximatelyEqual(std::abs(interval - std::floor(interval)), 0.0f))
        return 0;
    // Each trailing zero of the interval scaled by 10^7 is a decimal place not needed: 0.01 gives
    // 100000, whose five zeros leave 7 - 5 = 2 places.
    auto v = std::abs(juce::roundToInt(interval * std::pow(10.0, places)));
    while (v % 10 == 0 && places > 0)
    {
        --places;
        v /= 10;
    }
    return places;
}
} // namespace

FlexyParameter::FlexyParameter(const juce::String& parameterID, const juce::String& parameterName,
                               float minValue, float maxValue, float defaultValueIn)
    : juce::RangedAudioParameter(
          juce::ParameterID{parameterID, 1}, parameterName,
          juce::AudioProcessorParameterWithIDAttributes().withLabel({}).withCategory(
              juce::AudioProcessorParameter::genericParameter)),
      range(minValue, maxValue, step), value(defaultValueIn), defaultValue(defaultValueIn)
{
    const auto places = decimalPlacesFor(range.interval);
    // Captures places by value, because the function outlives the constructor.
    stringFromValueFunction = [places](float v, int maximumLength)
    {
        juce::String text(v, places);
        return maximumLength > 0 ? text.substring(0, maximumLength) : text;
    };
    valueFromStringFunction = [](const juce::String& text) { return text.getFloatValue(); };
    displayName = parameterName;
}

float FlexyParameter::getValue() const
{
    // Snaps again on reading, since value is public and may have been stored without setValue.
    return range.convertTo0to1(range.snapToLegalValue(value.load()));
}

void FlexyParameter::setValue(float newValue)
{
    // NaN passes every clamp; a state holding value="nan" would silence the audio path.
    if (std::isnan(newValue))
        newValue = getValue();
    value = range.snapToLegalValue(range.convertFrom0to1(juce::jlimit(0.0f, 1.0f, newValue)));
    // Runs on the caller's thread after the store, so an override already finds the new value in
    // place.
    valueChanged(value.load());
}

float FlexyParameter::getDefaultValue() const
{
    return range.convertTo0to1(range.snapToLegalValue(defaultValue));
}

juce::String FlexyParameter::getName(int maximumStringLength) const
{
    return displayName.substring(0, maximumStringLength);
}

int FlexyParameter::getNumSteps() const
{
    // The framework's default count, not the number of 0.01 steps in the range.
    return juce::AudioProcessor::getDefaultNumParameterSteps();
}

juce::String FlexyParameter::getText(float normalisedValue, int maximumStringLength) const
{
    const auto plain =
        range.snapToLegalValue(range.convertFrom0to1(juce::jlimit(0.0f, 1.0f, normalisedValue)));
    return stringFromValueFunction(plain, maximumStringLength);
}

float FlexyParameter::getValueForText(const juce::String& text) const
{
    // Text without a number reads as 0, and snapping also clamps: "60" in a range of -48 to 48
    // becomes 48, returned as 1.
    return range.convertTo0to1(range.snapToLegalValue(valueFromStringFunction(text)));
}

bool FlexyParameter::isAutomatable() const
{
    return automatable;
}

const juce::NormalisableRange<float>& FlexyParameter::getNormalisableRange() const
{
    return range;
}

void FlexyParameter::valueChanged(float) {}
