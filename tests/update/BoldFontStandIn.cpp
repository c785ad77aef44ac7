#include <juce_graphics/juce_graphics.h>

// Stands in for the editor's shared bold font until the editor's resources are part of the build.
const juce::Font& getBoldFont()
{
    static const juce::Font font(12.0f, juce::Font::bold);
    return font;
}
