#pragma once

#include "MutedInputBanner.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// What the program's window holds: the plug-in's editor, under the muted-input banner while that
// shows. It takes the editor's size, and gives the editor the room the window is resized to.
class StandaloneContent : public juce::Component, private juce::ComponentListener
{
public:
    StandaloneContent(juce::AudioProcessor& processorToShow, juce::Value& inputMuted);
    ~StandaloneContent() override;

    // The editor's limits and proportions, and the banner's height above it.
    juce::ComponentBoundsConstrainer* editorConstrainer() const;
    int bannerHeight() const;

    void resized() override;

private:
    void componentMovedOrResized(juce::Component& component, bool wasMoved,
                                 bool wasResized) override;
    void fitEditor();

    juce::AudioProcessor& processor;
    MutedInputBanner banner;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    bool fittingEditor = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StandaloneContent)
};
