#pragma once

#include <juce_core/juce_core.h>

// Which server the update check asks, with what key, and how long it may wait.
struct UpdateSettings
{
    juce::String serverRoot; // empty: the check is off
    juce::String accessKey;
    int timeoutMs = 5000;
};

// The server and key this build was configured with.
UpdateSettings getProductUpdateSettings();

// The root without trailing slashes if it may be asked (https, or http on a loopback address),
// otherwise empty: the check is then off and nothing is sent.
juce::String getAcceptedServerRoot(const juce::String& serverRoot);

// The host name of an accepted root, which the notice names as the maker's site.
juce::String getSiteName(const juce::String& serverRoot);
