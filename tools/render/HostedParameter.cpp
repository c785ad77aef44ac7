#include "HostedParameter.h"

namespace
{
// A JUCE plug-in publishes each parameter to VST3 hosts under the hash of its ID, with the top bit
// cleared because some hosts reject negative IDs.
juce::String vst3IdFor(const juce::String& id)
{
    return juce::String(static_cast<juce::uint32>(id.hashCode()) & 0x7fffffffu);
}

juce::AudioProcessorParameter* findParameter(juce::AudioPluginInstance& plugin,
                                             const juce::String& id)
{
    const auto vst3Id = vst3IdFor(id);
    // LV2 hosts know a parameter by its control port's symbol, which is the ID; JUCE's LV2 hosting
    // puts "sym:" before it.
    const auto lv2Id = "sym:" + id;
    for (auto* parameter : plugin.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*>(parameter))
            if (const auto hostId = hosted->getParameterID(); hostId == vst3Id || hostId == lv2Id)
                return parameter;
    return nullptr;
}

// The plug-in's own texts are the only place a VST3 host learns the plain range from.
float plainAt(const juce::AudioProcessorParameter& parameter, float normalised)
{
    return parameter.getText(normalised, 64).getFloatValue();
}
} // namespace

juce::String setHostedParameter(juce::AudioPluginInstance& plugin, const juce::String& id,
                                float plainValue)
{
    auto* parameter = findParameter(plugin, id);
    if (parameter == nullptr)
        return "unknown parameter ID '" + id + "'";

    const float lowest = plainAt(*parameter, 0.0f);
    const float highest = plainAt(*parameter, 1.0f);
    if (!(plainValue >= std::min(lowest, highest) && plainValue <= std::max(lowest, highest)))
        return "value " + juce::String(plainValue) + " of '" + id + "' is outside its range " +
               juce::String(lowest) + " to " + juce::String(highest);

    parameter->setValue(parameter->getValueForText(juce::String(plainValue, 6)));
    return {};
}
