#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class TheGrindleAudioProcessor;

// The editor's right-click menu, for a click anywhere in it: one ticked item that runs the drive
// stage oversampled.
class OversamplingMenu : public juce::MouseListener
{
public:
    static constexpr const char* itemText =
        "Oversampled drive (less fizz on high notes, more CPU, 1.6 ms more latency)";

    explicit OversamplingMenu(TheGrindleAudioProcessor& processorToUse) : processor(processorToUse)
    {
    }

    // The menu as it stands now; choosing the item switches the processor.
    juce::PopupMenu menu() const;

    void mouseDown(const juce::MouseEvent& event) override;

private:
    TheGrindleAudioProcessor& processor;
};
