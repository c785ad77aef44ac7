/*
 * Turns a proposed window rectangle into one whose inner area satisfies the editor's own
 * constrainer. It takes off everything around the editor, lets the editor's limits act on what is
 * left, adds the border back and then pins the edges that are not being dragged.
 */
#include "ContentConstrainer.h"

#include "StandaloneContent.h"

void ContentConstrainer::checkBounds(juce::Rectangle<int>& bounds,
                                     const juce::Rectangle<int>& previousBounds,
                                     const juce::Rectangle<int>& limits, bool isStretchingTop,
                                     bool isStretchingLeft, bool isStretchingBottom,
                                     bool isStretchingRight)
{
    // The window can be without content, as while the plug-in is being replaced; the cast then
    // gives null and the ordinary window limits apply.
    auto* content = dynamic_cast<StandaloneContent*>(window.getContentComponent());
    auto* editorLimits = content != nullptr ? content->editorConstrainer() : nullptr;
    if (editorLimits == nullptr)
    {
        ComponentBoundsConstrainer::checkBounds(bounds, previousBounds, limits, isStretchingTop,
                                                isStretchingLeft, isStretchingBottom,
                                                isStretchingRight);
        return;
    }

    juce::BorderSize<int> frame;
    if (auto* peer = window.getPeer())
        if (const auto size = peer->getFrameSizeIfPresent())
            frame = *size;
    const auto border = frame.addedTo(window.getContentComponentBorder())
                            .addedTo(juce::BorderSize<int>(content->bannerHeight(), 0, 0, 0));

    // The editor's rules inside the border; the edge not dragged stays where it was.
    const auto requested = bounds;
    // With a 26 pixel title bar, a 30 pixel banner and no frame, a requested height of 656 reaches
    // the editor's limits as 600; if they raise it to 620, the window gets 676.
    border.subtractFrom(bounds);
    editorLimits->checkBounds(bounds, border.subtractedFrom(previousBounds), limits,
                              isStretchingTop, isStretchingLeft, isStretchingBottom,
                              isStretchingRight);
    border.addTo(bounds);
    bounds = bounds.withPosition(requested.getPosition());
    if (isStretchingTop && !isStretchingBottom)
        bounds = bounds.withBottomY(previousBounds.getBottom());
    if (isStretchingLeft && !isStretchingRight)
        bounds = bounds.withRightX(previousBounds.getRight());
}
