#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <vector>

// A small label that shows a knob's value next to the knob while the mouse hovers over the knob
// or drags it, and is hidden otherwise, so the editor at rest looks as it would without it. The
// text is the knob's own: its parameter's text, as hosts show it, followed by the knob's unit
// suffix. It belongs to the editor, lies above everything there, stays inside the editor's bounds
// and never takes a mouse event.
class KnobReadout : public juce::Component, private juce::Slider::Listener
{
public:
    // Where a knob's readout goes, in design units of the editor: the top of the box, and the
    // box's left edge, centre or right edge as the anchor says. The box is at least as wide as
    // minimumWidth, so that it can cover a label whose place it takes.
    struct Place
    {
        float x;
        float top;
        juce::Justification anchor;
        float minimumWidth = 0.0f;
    };

    explicit KnobReadout(float scaleToUse);
    ~KnobReadout() override;

    // Follows every knob among the component's descendants. The knobs must outlive the readout.
    void followKnobsIn(juce::Component& root);

    // The readout of the knob with this component ID goes there; any other knob's goes under
    // the knob, or above it near the bottom edge.
    void setPlace(const juce::String& knobID, Place place);

    // The editor's new scale; a readout on show moves with it.
    void setScale(float newScale);

    // The knob whose value shows, or null while hidden, and the text shown.
    const juce::Slider* shownKnob() const { return knob; }
    const juce::String& text() const { return shownText; }

    void paint(juce::Graphics& g) override;

    // The knobs' mouse events, which reach the readout as their mouse listener.
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;

private:
    void show(juce::Slider& knobToShow);
    juce::Rectangle<int> areaFor(juce::Slider& shown, const juce::Component& parent) const;
    juce::Font font() const;
    void sliderValueChanged(juce::Slider* changed) override;

    float scale;
    std::vector<juce::Slider*> followed;
    std::map<juce::String, Place> places;
    juce::Slider* knob = nullptr;
    juce::String shownText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KnobReadout)
};
