#pragma once

#include <juce_core/juce_core.h>

// LV2 hosts load a plug-in by its URI from every bundle on their search path, and the first bundle
// found with that URI wins. Returns the URI of the one plug-in in `bundle`, or an empty string with
// the reason in `error`, also when a bundle elsewhere on `hostPaths` would be loaded in its place.
juce::String lv2PluginUri(const juce::File& bundle, const juce::FileSearchPath& hostPaths,
                          juce::String& error);
