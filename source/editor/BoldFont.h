#pragma once

#include <juce_graphics/juce_graphics.h>

// The one bold display font of the process, made on first use from the embedded typeface and
// kept until JUCE shuts down.
// Callers copy it and set their own height on the copy.
const juce::Font& getBoldFont();
