/*
 * Fills the area with black that fades from about 75% opacity at its top edge to 25% at its
 * bottom.
 */
#include "TopBarShade.h"

void fillTopBarShade(juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xbf000000), area.getX(), area.getY(),
                                           juce::Colour(0x40000000), area.getX(), area.getBottom(),
                                           false));
    g.fillRect(area);
}
