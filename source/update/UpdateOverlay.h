#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The strip along the bottom of the editor that tells of a newer version and links to the
// maker's site, the site of the update server. It starts hidden; the editor shows it.
class UpdateOverlay : public juce::Component
{
public:
    explicit UpdateOverlay(const juce::String& serverRoot);

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    juce::HyperlinkButton linkButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(UpdateOverlay)
};
