#include "TheGrindleAudioProcessor.h"

#include "FlexyParameter.h"
#include "ParameterLayout.h"
#include "StateBlockCheck.h"
#include "StateFormat.h"

TheGrindleAudioProcessor::TheGrindleAudioProcessor()
    : juce::AudioProcessor(BusesProperties()
                               .withInput("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput("Output", juce::AudioChannelSet::stereo(), true)),
      parameters(*this, nullptr, StateFormat::treeType, createParameterLayout())
{
    dryWetParam = findFlexyParameter(parameters, ParameterIds::dryWet);
    preGainParam = findFlexyParameter(parameters, ParameterIds::preGain);
    postGainParam = findFlexyParameter(parameters, ParameterIds::postGain);
}

TheGrindleAudioProcessor::~TheGrindleAudioProcessor() = default;

const juce::String TheGrindleAudioProcessor::getName() const
{
    return "The Grindle";
}

const juce::String TheGrindleAudioProcessor::getProgramName(int)
{
    // Hosts and validators reject a program list whose only program has no name.
    return "Default";
}

juce::AudioProcessorEditor* TheGrindleAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor(*this);
}

bool TheGrindleAudioProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto& output = layouts.getMainOutputChannelSet();
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == output;
}

void TheGrindleAudioProcessor::prepareToPlay(double, int) {}

void TheGrindleAudioProcessor::releaseResources() {}

void TheGrindleAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels();
         ++channel)
        buffer.clear(channel, 0, buffer.getNumSamples());
}

void TheGrindleAudioProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    auto xml = parameters.copyState().createXml();
    xml->setAttribute(StateFormat::versionAttribute, StateFormat::pluginVersion);
    copyXmlToBinary(*xml, destData);
}

void TheGrindleAudioProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    if (!isSafeToParse(data, sizeInBytes))
        return;
    const auto xml = getXmlFromBinary(data, sizeInBytes);
    if (xml == nullptr || !xml->hasTagName(StateFormat::treeType))
        return;

    auto tree = juce::ValueTree::fromXml(*xml);
    keepParametersMissingFrom(tree);
    parameters.replaceState(tree);
}

void TheGrindleAudioProcessor::keepParametersMissingFrom(juce::ValueTree& tree)
{
    // The tree would otherwise reset a parameter that a state leaves out to its default.
    for (auto* parameter : getParameters())
    {
        auto* flexy = dynamic_cast<FlexyParameter*>(parameter);
        if (flexy == nullptr || tree.getChildWithProperty("id", flexy->paramID).isValid())
            continue;
        juce::ValueTree child("PARAM");
        child.setProperty("id", flexy->paramID, nullptr);
        child.setProperty("value", flexy->value.load(), nullptr);
        tree.appendChild(child, nullptr);
    }
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TheGrindleAudioProcessor();
}
