#pragma once

#include "ContentConstrainer.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <memory>

// The program's window: the framework's player of the plug-in, with an Options button in the
// title bar whose audio settings offer the device's inputs one by one, for a guitar on any of
// them, and a banner that unmutes the input in one click.
class GuitarStandaloneWindow : public juce::DocumentWindow
{
public:
    GuitarStandaloneWindow(const juce::String& title, juce::PropertySet* settings);
    ~GuitarStandaloneWindow() override;

    juce::StandalonePluginHolder& pluginHolder() { return *holder; }

    void closeButtonPressed() override;
    void resized() override;

private:
    void showOptions();
    void showAudioSettings();
    void resetToDefaultState();
    void showContent();

    ContentConstrainer constrainer{*this};
    juce::TextButton optionsButton{"Options"};
    std::unique_ptr<juce::StandalonePluginHolder> holder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GuitarStandaloneWindow)
};
