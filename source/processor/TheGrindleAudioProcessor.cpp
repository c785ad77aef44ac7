#include "TheGrindleAudioProcessor.h"

#include "EditorSize.h"
#include "FlexyParameter.h"
#include "ParameterLayout.h"
#include "SampleGuard.h"
#include "StandaloneGuitarProcessor.h"
#include "StateBlockCheck.h"
#include "StateFormat.h"
#include "editor/TheGrindleAudioProcessorEditor.h"

#include <ProductIdentity.h>

#include <algorithm>
#include <cmath>

TheGrindleAudioProcessor::TheGrindleAudioProcessor()
    : juce::AudioProcessor(BusesProperties()
                               .withInput("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput("Output", juce::AudioChannelSet::stereo(), true)),
      parameters(*this, nullptr, StateFormat::treeType, createParameterLayout())
{
    engine = std::make_unique<NeuralPedalEngine>(parameters);
    // Looked up once here so that the audio thread can read the atomics without searching by ID.
    dryWetParam = findFlexyParameter(parameters, ParameterIds::dryWet);
    preGainParam = findFlexyParameter(parameters, ParameterIds::preGain);
    postGainParam = findFlexyParameter(parameters, ParameterIds::postGain);
}

TheGrindleAudioProcessor::~TheGrindleAudioProcessor() = default;

const juce::String TheGrindleAudioProcessor::getName() const
{
    return ProductIdentity::name;
}

const juce::String TheGrindleAudioProcessor::getProgramName(int)
{
    // Hosts and validators reject a program list whose only program has no name.
    return "Default";
}

juce::AudioProcessorEditor* TheGrindleAudioProcessor::createEditor()
{
    return new TheGrindleAudioProcessorEditor(*this, parameters);
}

bool TheGrindleAudioProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    // Mono to mono and stereo to stereo are the only layouts accepted; input and output have to
    // match.
    const auto& output = layouts.getMainOutputChannelSet();
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == output;
}

void TheGrindleAudioProcessor::prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock)
{
    engine->setOversampled(oversampledDrive.load());
    const int latency = engine->prepare(sampleRate, maximumExpectedSamplesPerBlock);

    const int rampLength = std::isfinite(sampleRate) && sampleRate > 0.0
                               ? static_cast<int>(std::floor(sampleRate * 0.05))
                               : 0;
    for (auto& smoother : preGain)
        smoother.reset(rampLength);
    for (auto& smoother : postGain)
        smoother.reset(rampLength);

    setLatencySamples(latency);
    const int largest = grindle::StageTiming::largestLatency(sampleRate);
    dryWet = juce::dsp::DryWetMixer<float>(largest);
    dryWet.setWetLatency(static_cast<float>(latency));
    maximumPieceSize = std::max(1, maximumExpectedSamplesPerBlock);
    preparedRate = sampleRate;
    dryWet.prepare({sampleRate, static_cast<juce::uint32>(maximumPieceSize),
                    static_cast<juce::uint32>(std::max(1, getTotalNumInputChannels()))});
    hostBypass.prepare(largest, grindle::BypassCrossfade::fadeLengthFor(sampleRate));
    hostBypass.setDelay(latency);
    startAtCurrentValues();
}

void TheGrindleAudioProcessor::startAtCurrentValues()
{
    // Playback starts at the current gains and mix rather than ramping to them.
    for (auto& smoother : preGain)
        smoother.setCurrentAndTargetValue(preGainParam->value.load());
    for (auto& smoother : postGain)
        smoother.setCurrentAndTargetValue(postGainParam->value.load());
    dryWet.setWetMixProportion(dryWetParam->value.load() * 0.01f);
    // The proportion goes in first: reset moves the mixer's gains straight to their targets and
    // empties the dry delay.
    dryWet.reset();
    hostBypass.reset();
    // Hosts may set parameters after preparing and before the first block (the LV2 plug-in
    // prepares at instantiation): that block starts again at the values it finds.
    startPending = true;
}

void TheGrindleAudioProcessor::releaseResources() {}

void TheGrindleAudioProcessor::reset()
{
    engine->reset();
    startAtCurrentValues();
}

void TheGrindleAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    process(buffer, false);
}

void TheGrindleAudioProcessor::processBlockBypassed(juce::AudioBuffer<float>& buffer,
                                                    juce::MidiBuffer&)
{
    process(buffer, true);
}

void TheGrindleAudioProcessor::process(juce::AudioBuffer<float>& buffer, bool bypassed)
{
    juce::ScopedNoDenormals noDenormals;
    // The bus layouts allow no more than the engine's two channels.
    const int numInputs = std::min(
        {getTotalNumInputChannels(), buffer.getNumChannels(), NeuralPedalEngine::maxChannels});
    for (auto channel = numInputs; channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear(channel, 0, buffer.getNumSamples());
    if (numInputs <= 0 || maximumPieceSize <= 0)
        return;

    // The dry delay and the host bypass keep the input as it arrives.
    sampleGuard::apply(buffer, numInputs, sampleGuard::halfRange);

    if (startPending)
    {
        startAtCurrentValues();
        startPending = false;
    }
    dryWet.setWetMixProportion(dryWetParam->value.load() * 0.01f);
    for (auto& smoother : preGain)
        smoother.setTargetValue(preGainParam->value.load());
    for (auto& smoother : postGain)
        smoother.setTargetValue(postGainParam->value.load());

    // The mixer holds no more than the announced maximum block; hosts that send more get it
    // processed in pieces, which gives the same output sample for sample.
    for (int start = 0; start < buffer.getNumSamples(); start += maximumPieceSize)
    {
        const int length = std::min(maximumPieceSize, buffer.getNumSamples() - start);
        float* channels[NeuralPedalEngine::maxChannels] = {};
        for (int channel = 0; channel < numInputs; ++channel)
            channels[channel] = buffer.getWritePointer(channel, start);
        hostBypass.process(channels, numInputs, length, bypassed,
                           [this](float* const* pieceChannels, int count, int n)
                           {
                               juce::AudioBuffer<float> piece(pieceChannels, count, n);
                               processPiece(piece);
                           });
    }
    // The output gain and the mix can overflow what the pedal made.
    sampleGuard::apply(buffer, numInputs, sampleGuard::fullRange);
}

void TheGrindleAudioProcessor::processPiece(juce::AudioBuffer<float>& piece)
{
    dryWet.pushDrySamples(juce::dsp::AudioBlock<float>(piece));
    applyGain(piece, preGain);
    // The input gain can take a finite input past the float range, into the engine's rings.
    sampleGuard::apply(piece, piece.getNumChannels(), sampleGuard::fullRange);
    engine->process(piece, piece.getNumChannels());
    applyGain(piece, postGain);
    dryWet.mixWetSamples(juce::dsp::AudioBlock<float>(piece));
}

// The smoothers hold decibels, so a ramp moves evenly in dB and each step is converted to a
// factor: -48 dB becomes about 0.004.
void TheGrindleAudioProcessor::applyGain(juce::AudioBuffer<float>& piece, GainSmoothers& smoothers)
{
    for (int channel = 0; channel < piece.getNumChannels(); ++channel)
    {
        // Each channel has its own smoother. With a shared one the second channel would go on
        // where the first had ended, and the two would get different gains.
        auto& smoother = smoothers[static_cast<size_t>(channel)];
        float* samples = piece.getWritePointer(channel);
        if (!smoother.isSmoothing())
        {
            juce::FloatVectorOperations::multiply(
                samples, juce::Decibels::decibelsToGain(smoother.getTargetValue()),
                piece.getNumSamples());
            continue;
        }
        for (int i = 0; i < piece.getNumSamples(); ++i)
            samples[i] *= juce::Decibels::decibelsToGain(smoother.getNextValue());
    }
}

void TheGrindleAudioProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    auto xml = parameters.copyState().createXml();
    xml->setAttribute(StateFormat::versionAttribute, StateFormat::pluginVersion);
    xml->setAttribute(StateFormat::oversamplingAttribute, oversampledDrive.load() ? 1 : 0);
    if (editorSize.load() != EditorSize::design)
        xml->createNewChildElement(StateFormat::editorElement)
            ->setAttribute(StateFormat::editorSizeAttribute, (double)editorSize.load());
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
    // The stage lives in the processor, not among the parameters. The tree keeps every copy of a
    // repeated attribute, where the document's first copy is the one that counts.
    while (tree.hasProperty(StateFormat::oversamplingAttribute))
        tree.removeProperty(StateFormat::oversamplingAttribute, nullptr);
    const auto* editorSettings = xml->getChildByName(StateFormat::editorElement);
    setEditorSize(editorSettings == nullptr
                      ? EditorSize::design
                      : (float)editorSettings->getDoubleAttribute(StateFormat::editorSizeAttribute,
                                                                  EditorSize::design));
    // Every copy goes, so that the one read is the one written back.
    for (auto copy = tree.getChildWithName(StateFormat::editorElement); copy.isValid();
         copy = tree.getChildWithName(StateFormat::editorElement))
        tree.removeChild(copy, nullptr);
    keepParametersMissingFrom(tree);
    parameters.replaceState(tree);
    setOversampledDrive(xml->getStringAttribute(StateFormat::oversamplingAttribute) == "1");
}

void TheGrindleAudioProcessor::setOversampledDrive(bool on)
{
    // The exchange stores the flag even when nothing else happens. Before the first preparation
    // that is enough, because prepareToPlay reads it.
    if (oversampledDrive.exchange(on) == on || maximumPieceSize <= 0)
        return;
    // The latency, the dry delay and the bypass delay all change: prepare again, as a host would.
    suspendProcessing(true);
    prepareToPlay(preparedRate, maximumPieceSize);
    suspendProcessing(false);
}

double TheGrindleAudioProcessor::stageLatencyMs(bool fourTimes) const
{
    const double rate = preparedRate > 0.0 ? preparedRate : 44100.0;
    return 1000.0 * grindle::StageTiming::latency(rate, fourTimes) / rate;
}

void TheGrindleAudioProcessor::setEditorSize(float percent)
{
    editorSize.store(EditorSize::clamped(percent));
}

// Adds a child with the current value for each parameter the tree lacks: a state holding only p0
// gains the other six. It has to run before replaceState.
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
        // The tree holds plain units, not 0..1, so the stored value goes in unconverted.
        child.setProperty("value", flexy->value.load(), nullptr);
        tree.appendChild(child, nullptr);
    }
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The standalone program gets the one-input processor; every plug-in format gets the general
    // one. The caller owns the result.
    if (juce::PluginHostType::getPluginLoadedAs() == juce::AudioProcessor::wrapperType_Standalone)
        return new StandaloneGuitarProcessor();
    return new TheGrindleAudioProcessor();
}
