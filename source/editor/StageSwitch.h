#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class TheGrindleAudioProcessor;

// The drive stage on the pedal's face: a small two-position switch, base path on the left and the
// four-times stage on the right, with the latency the chosen stage costs at the current rate
// below it. Not a parameter: a stage changes the latency, which hosts do not take from
// automation. It follows the stage and the rate however they change (menu, restored state, a new
// preparation).
class StageSwitch : public juce::Button, private juce::Timer
{
public:
    // Where it sits on the face, in design units: right of Tone, under the Level knob's readout.
    static constexpr float x = 71.0f;
    static constexpr float y = 41.0f;
    static constexpr float width = 32.0f;
    static constexpr float height = 12.0f;

    StageSwitch(TheGrindleAudioProcessor& processorToUse, float scaleToUse);
    ~StageSwitch() override;

    // Sizes and places itself on its parent at this many pixels per design unit.
    void placeAt(float scaleToUse);

    // What the readout says, as drawn.
    juce::String readoutText() const;

    // Takes up a change of stage or rate made elsewhere; the timer calls it.
    void refresh();

    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
    void clicked() override;
    using juce::Button::clicked;
    // Right clicks belong to the editor's menu.
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

private:
    void timerCallback() override { refresh(); }

    TheGrindleAudioProcessor& processor;
    float scale;
    juce::String shownText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StageSwitch)
};
