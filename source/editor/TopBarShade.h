#pragma once

#include <juce_graphics/juce_graphics.h>

// The dark vertical gradient behind the top bar, through which the pedal shows.
void fillTopBarShade(juce::Graphics& g, juce::Rectangle<float> area);
