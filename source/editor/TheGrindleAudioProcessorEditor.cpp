#include "TheGrindleAudioProcessorEditor.h"

#include "DesignUnits.h"
#include "TopBarShade.h"
#include "processor/EditorSize.h"
#include "processor/TheGrindleAudioProcessor.h"

#include <cmath>

namespace
{
// The design's 100 %: three pixels per unit, which shows the artwork at 3/8 of its pixel size.
constexpr float designScale = 3.0f;

using Justification = juce::Justification;

// Readouts placed off their knob's default spot, in editor units. Those of the top bar's knobs
// sit just under the bar between the pedal's printed labels; Tone's takes the place of "TONE".
const std::pair<const char*, KnobReadout::Place> readoutPlaces[] = {
    {"pregain", {54.8f, 11.5f, Justification::horizontallyCentred}},
    {"postgain", {78.0f, 11.5f, Justification::left}},
    {"drywet", {110.0f, 11.5f, Justification::right}},
    {"p1", {54.5f, 49.5f, Justification::horizontallyCentred, 12.0f}},
};
} // namespace

// The order fixes the stacking of the children and when resized first runs.
TheGrindleAudioProcessorEditor::TheGrindleAudioProcessorEditor(
    TheGrindleAudioProcessor& owner, juce::AudioProcessorValueTreeState& state,
    const UpdateSettings& updateSettings)
    : juce::AudioProcessorEditor(owner), valueTreeState(state), scale(designScale),
      processorRef(owner), updateOverlay(updateSettings.serverRoot), oversamplingMenu(owner),
      stageSwitch(owner, scale), knobReadout(scale)
{
    // Read before the first layout, which records the size it lays out at.
    const auto savedSize = processorRef.getEditorSize();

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
    for (const auto& [knobID, place] : readoutPlaces)
        knobReadout.setPlace(knobID, place);
    addMouseListener(&oversamplingMenu, true);

    // Through the host's or the window's frame: a corner grip would draw over the pedal.
    setResizable(true, false);
    const auto smallest = boundsAt(EditorSize::smallest);
    const auto largest = boundsAt(EditorSize::largest);
    setResizeLimits(smallest.getWidth(), smallest.getHeight(), largest.getWidth(),
                    largest.getHeight());
    getConstrainer()->setFixedAspectRatio(
        (double)(DesignUnits::editorWidth / DesignUnits::editorHeight));
    setSize(boundsAt(savedSize).getWidth(), boundsAt(savedSize).getHeight());

    // The answer arrives later on the message thread, so a slow server never holds the host up.
    updateCheck = std::make_unique<AsyncUpdateCheck>(updateSettings, [this](int latestVersion)
                                                     { showUpdateNotice(latestVersion); });
}

TheGrindleAudioProcessorEditor::~TheGrindleAudioProcessorEditor()
{
    // The menu is a member and is destroyed before the base class, so it is unregistered while
    // both still exist.
    removeMouseListener(&oversamplingMenu);
}

juce::Rectangle<int> TheGrindleAudioProcessorEditor::boundsAt(float sizePercent) const
{
    const auto pixelsPerUnit = designScale * sizePercent / 100.0f;
    return {juce::roundToInt(DesignUnits::editorWidth * pixelsPerUnit),
            juce::roundToInt(DesignUnits::editorHeight * pixelsPerUnit)};
}

void TheGrindleAudioProcessorEditor::paint(juce::Graphics& g)
{
    // Seen only where the pedal face draws nothing.
    g.fillAll(juce::Colour(0xff000000));
    fillTopBarShade(g, {0.0f, 0.0f, (float)getWidth(), DesignUnits::topBarHeight * scale});
}

void TheGrindleAudioProcessorEditor::resized()
{
    // The largest scale at which the whole design fits, should a host ignore the proportions.
    scale = juce::jmin((float)getWidth() / DesignUnits::editorWidth,
                       (float)getHeight() / DesignUnits::editorHeight);
    const auto width = DesignUnits::toPixels(DesignUnits::editorWidth, scale);
    const auto height = DesignUnits::toPixels(DesignUnits::editorHeight, scale);

    pedalComponent->setScale(scale);
    pedalComponent->setBounds(0, 0, width, height);
    // The bar does not exist yet at the first layout, which sizes the window for it.
    if (topMenu != nullptr)
    {
        topMenu->setScale(scale);
        topMenu->setBounds(0, 0, width, DesignUnits::toPixels(DesignUnits::topBarHeight, scale));
    }
    stageSwitch.placeAt(scale);
    updateOverlay.setBounds(0, DesignUnits::fromBottom(height, 10.0f, scale), width,
                            DesignUnits::toPixels(10.0f, scale));
    knobReadout.setScale(scale);
    processorRef.setEditorSize(100.0f * scale / designScale);
}

void TheGrindleAudioProcessorEditor::timerCallback(int timerID)
{
    if (timerID != updateNoticeTimerId)
        return;
    updateOverlay.setVisible(false);
    // The timer repeats until stopped, so stopping it here makes it fire once per notice.
    stopTimer(updateNoticeTimerId);
}

void TheGrindleAudioProcessorEditor::showUpdateNotice(int latestVersion)
{
    if (!announcesNewVersion(latestVersion))
        return;
    updateOverlay.setVisible(true);
    startTimer(updateNoticeTimerId, updateNoticeMs);
}
