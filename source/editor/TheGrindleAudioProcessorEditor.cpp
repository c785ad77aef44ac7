#include "TheGrindleAudioProcessorEditor.h"

#include "DesignUnits.h"
#include "TopBarShade.h"
#include "processor/TheGrindleAudioProcessor.h"

// The order fixes the stacking of the children and when resized first runs.
TheGrindleAudioProcessorEditor::TheGrindleAudioProcessorEditor(
    TheGrindleAudioProcessor& owner, juce::AudioProcessorValueTreeState& state,
    const UpdateSettings& updateSettings)
    : juce::AudioProcessorEditor(owner), valueTreeState(state), scale(3.0f), processorRef(owner),
      updateOverlay(updateSettings.serverRoot), oversamplingMenu(owner), stageSwitch(owner, scale),
      knobReadout(scale)
{
    pedalComponent = std::make_unique<GrindleComponent>(processorRef, valueTreeState, scale);
    addAndMakeVisible(*pedalComponent);
    pedalComponent->setTopLeftPosition(0, 0);

    setSize(DesignUnits::toPixels(DesignUnits::editorWidth, scale),
            DesignUnits::toPixels(DesignUnits::editorHeight, scale));

    topMenu = std::make_unique<TopMenuComponent>(valueTreeState, scale);
    addAndMakeVisible(*topMenu);
    topMenu->setSize(getWidth(), DesignUnits::toPixels(DesignUnits::topBarHeight, scale));
    topMenu->setTopLeftPosition(0, 0);

    addChildComponent(updateOverlay);
    addAndMakeVisible(stageSwitch);
    addChildComponent(knobReadout);
    knobReadout.followKnobsIn(*this);
    addMouseListener(&oversamplingMenu, true);

    // The answer arrives later on the message thread, so a slow server never holds the host up.
    updateCheck = std::make_unique<AsyncUpdateCheck>(updateSettings, [this](int latestVersion)
                                                     { showUpdateNotice(latestVersion); });
}

TheGrindleAudioProcessorEditor::~TheGrindleAudioProcessorEditor()
{
    removeMouseListener(&oversamplingMenu);
}

void TheGrindleAudioProcessorEditor::paint(juce::Graphics& g)
{
    // Seen only where the pedal face draws nothing.
    g.fillAll(juce::Colour(0xff000000));
    fillTopBarShade(g, {0.0f, 0.0f, (float)getWidth(), DesignUnits::topBarHeight * scale});
}

void TheGrindleAudioProcessorEditor::resized()
{
    stageSwitch.placeAt(scale);
    updateOverlay.setBounds(0, DesignUnits::fromBottom(getHeight(), 10.0f, scale), getWidth(),
                            DesignUnits::toPixels(10.0f, scale));
}

void TheGrindleAudioProcessorEditor::timerCallback(int timerID)
{
    if (timerID != updateNoticeTimerId)
        return;
    updateOverlay.setVisible(false);
    stopTimer(updateNoticeTimerId);
}

void TheGrindleAudioProcessorEditor::showUpdateNotice(int latestVersion)
{
    if (!announcesNewVersion(latestVersion))
        return;
    updateOverlay.setVisible(true);
    startTimer(updateNoticeTimerId, updateNoticeMs);
}
