#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class TheGrindleAudioProcessor;

// The editor's right-click menu, for a click anywhere in it: one ticked item that runs the
// four-times drive stage.
class OversamplingMenu : public juce::MouseListener
{
public:
    // The item, with the latency it adds at the current rate.
    static juce::String itemText(const TheGrindleAudioProcessor& processor);

    explicit OversamplingMenu(TheGrindleAudioProcessor& processorToUse) : processor(processorToUse)
    {
    }

    // The menu as it stands now; choosing the item switches the processor.
    juce::PopupMenu menu() const;

    void mouseDown(const juce::MouseEvent& event) override;

private:
    TheGrindleAudioProcessor& processor;
};
