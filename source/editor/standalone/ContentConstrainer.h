#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Lets the program's window be resized only to sizes its editor allows, with the window's frame,
// title bar and banner around them, so that the window never settles twice.
class ContentConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    explicit ContentConstrainer(juce::ResizableWindow& windowToConstrain)
        : window(windowToConstrain)
    {
    }

    void checkBounds(juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                     const juce::Rectangle<int>& limits, bool isStretchingTop,
                     bool isStretchingLeft, bool isStretchingBottom,
                     bool isStretchingRight) override;

private:
    juce::ResizableWindow& window;
};
