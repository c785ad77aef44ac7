#include "TheGrindleAudioProcessorEditor.h"

#include "DesignUnits.h"
#include "TopBarShade.h"
#include "processor/TheGrindleAudioProcessor.h"

// The order fixes the stacking of the children and when resized first runs.
TheGrindleAudioProcessorEditor::TheGrindleAudioProcessorEditor(
    TheGrindleAudioProcessor& owner, juce::AudioProcessorValueTreeState& state)
    : juce::AudioProcessorEditor(owner), valueTreeState(state), scale(3.0f), processorRef(owner)
{
    pedalComponent = std::make_unique<GrindleComponent>(processorRef, valueTreeState, scale);
    addAndMakeVisible(*pedalComponent);
    pedalComponent->setTopLeftPosition(0, 0);

    setSize(DesignUnits::toPixels(110.0f, scale), DesignUnits::toPixels(120.0f, scale));

    topMenu = std::make_unique<TopMenuComponent>(valueTreeState, scale);
    addAndMakeVisible(*topMenu);
    topMenu->setSize(getWidth(), DesignUnits::toPixels(11.0f, scale));
    topMenu->setTopLeftPosition(0, 0);
}

TheGrindleAudioProcessorEditor::~TheGrindleAudioProcessorEditor() = default;

void TheGrindleAudioProcessorEditor::paint(juce::Graphics& g)
{
    // Seen only where the pedal face draws nothing.
    g.fillAll(juce::Colour(0xff000000));
    fillTopBarShade(g, {0.0f, 0.0f, (float)getWidth(), 11.0f * scale});
}

void TheGrindleAudioProcessorEditor::timerCallback(int)
{
    // The editor's only timer belongs to the update notice, which the update check wires in.
}
