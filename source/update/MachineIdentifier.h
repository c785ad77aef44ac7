#pragma once

#include <juce_core/juce_core.h>

// A stable text that tells the update server one computer from another and nothing else: a
// salted hash of the operating system's machine ID, never a host, user or hardware name.
juce::String getMachineIdentifier();
