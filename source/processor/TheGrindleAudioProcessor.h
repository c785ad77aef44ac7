#pragma once

#include "engine/NeuralPedalEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <memory>

class FlexyParameter;

class TheGrindleAudioProcessor : public juce::AudioProcessor
{
public:
    TheGrindleAudioProcessor();
    ~TheGrindleAudioProcessor() override;

    const juce::String getName() const override;
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override;
    void changeProgramName(int, const juce::String&) override {}

    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;
    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void reset() override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;

    // The drive stage run at four times the model rate: less aliasing on loud high notes, more CPU
    // and latency. New instances start with it; saved with the state. Switching prepares the
    // processor again with processing suspended and tells the host the new latency, so call it off
    // the audio thread.
    void setOversampledDrive(bool on);
    bool isOversampledDrive() const { return oversampledDrive.load(); }
    // Runs the networks with the given instruction set rather than the best this processor has,
    // to compare the sets in one build; false, and no change, if the processor lacks it.
    bool useSimdLevel(grindle::SimdLevel level) { return engine->useSimdLevel(level); }
    // Runs an oversampled stage of other networks than the shipped ones, to measure or compare
    // them; call it before preparing. False, and no change, for a blob of neither size.
    bool loadOversampledStage(const void* driveBlob, int driveBytes, const void* toneBlob,
                              int toneBytes)
    {
        return engine->loadOversampledStage(driveBlob, driveBytes, toneBlob, toneBytes);
    }

    // The latency either stage gives at the rate of the last preparation (44100 Hz before any),
    // in milliseconds, for what the editor tells the player.
    double stageLatencyMs(bool fourTimes) const;

    // The editor's size in percent of its design size (EditorSize.h), kept with the state so
    // that the editor opens as it was left; the editor sets it as it is resized.
    void setEditorSize(float percent);
    float getEditorSize() const { return editorSize.load(); }

    juce::AudioProcessorValueTreeState parameters;

private:
    using GainSmoothers = std::array<juce::SmoothedValue<float>, NeuralPedalEngine::maxChannels>;

    void startAtCurrentValues();
    void process(juce::AudioBuffer<float>& buffer, bool bypassed);
    void processPiece(juce::AudioBuffer<float>& piece);
    static void applyGain(juce::AudioBuffer<float>& piece, GainSmoothers& smoothers);
    void keepParametersMissingFrom(juce::ValueTree& tree);

    std::unique_ptr<NeuralPedalEngine> engine;
    FlexyParameter* preGainParam = nullptr;
    FlexyParameter* postGainParam = nullptr;
    FlexyParameter* dryWetParam = nullptr;
    GainSmoothers preGain;
    GainSmoothers postGain;
    // Rebuilt in every preparation with room for the latency of either stage at the rate.
    juce::dsp::DryWetMixer<float> dryWet;
    // The host's own bypass.
    grindle::BypassCrossfade hostBypass;
    bool startPending = true;
    std::atomic<bool> oversampledDrive{true};
    std::atomic<float> editorSize{100.0f};
    // The longest piece the mixer holds; longer host blocks are processed in pieces.
    int maximumPieceSize = 0;
    // The rate of the last preparation, which a switch of the drive stage prepares at again.
    double preparedRate = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TheGrindleAudioProcessor)
};
