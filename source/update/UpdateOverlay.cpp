/*
 * A half-transparent black layer with one link to the accepted server root. It starts hidden, so
 * something else has to show it.
 */
#include "UpdateOverlay.h"

#include "UpdateSettings.h"
#include "editor/BoldFont.h"

UpdateOverlay::UpdateOverlay(const juce::String& serverRoot)
    : linkButton("New update available on " + getSiteName(serverRoot) + "!",
                 juce::URL(getAcceptedServerRoot(serverRoot)))
{
    auto font = getBoldFont();
    font.setHeight(12.0f);
    linkButton.setFont(font, true, juce::Justification::horizontallyCentred);
    linkButton.setColour(juce::HyperlinkButton::textColourId, juce::Colour(0xffc8c8c8));
    addAndMakeVisible(linkButton);
    setVisible(false);
}

void UpdateOverlay::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour::fromFloatRGBA(0.0f, 0.0f, 0.0f, 0.5f));
}

void UpdateOverlay::resized()
{
    const auto w = (double)getWidth();
    const auto h = (double)getHeight();
    // The link is centred with margins of a tenth and a fifth: at 400 by 200 it sits at 40, 40 and
    // measures 320 by 120.
    linkButton.setBounds((int)(w * 0.1), (int)(h * 0.2), (int)(w * 0.8), (int)(h * 0.6));
}
