/*
 * Keeps the plug-in's editor and the component around it the same size, whichever of them changes
 * first. fittingEditor tells the two directions apart: while it is set, resized() only moves the
 * editor, and the editor's notices are ignored.
 */
#include "StandaloneContent.h"

StandaloneContent::StandaloneContent(juce::AudioProcessor& processorToShow, juce::Value& inputMuted)
    : processor(processorToShow), banner(inputMuted)
{
    // Added without being made visible, since the banner has already decided that itself.
    addChildComponent(banner);
    banner.onShowOrHide = [this] { fitEditor(); };
    editor.reset(processor.createEditorIfNeeded());
    if (editor != nullptr)
    {
        addAndMakeVisible(*editor);
        editor->addComponentListener(this);
    }
    fitEditor();
}

StandaloneContent::~StandaloneContent()
{
    if (editor == nullptr)
        return;
    editor->removeComponentListener(this);
    // The processor must forget the editor before it is deleted, which happens when the members
    // are destroyed.
    processor.editorBeingDeleted(editor.get());
}

juce::ComponentBoundsConstrainer* StandaloneContent::editorConstrainer() const
{
    return editor != nullptr ? editor->getConstrainer() : nullptr;
}

int StandaloneContent::bannerHeight() const
{
    return banner.isVisible() ? MutedInputBanner::height : 0;
}

void StandaloneContent::fitEditor()
{
    const juce::ScopedValueSetter<bool> fitting(fittingEditor, true);
    // Measured in this component's coordinates, so a scaled editor counts at its size on screen.
    // An 800 by 500 area with the banner gives 800 by 530.
    const auto area = editor != nullptr ? getLocalArea(editor.get(), editor->getLocalBounds())
                                        : juce::Rectangle<int>();
    setSize(area.getWidth(), area.getHeight() + bannerHeight());
    // setSize() does nothing when the size is unchanged, and the editor must still be placed.
    resized();
}

void StandaloneContent::resized()
{
    auto area = getLocalBounds();
    banner.setBounds(area.removeFromTop(bannerHeight()));
    if (editor == nullptr)
        return;
    // Resized by the window's frame, the editor takes the room; otherwise it set its own size.
    if (fittingEditor)
        editor->setTopLeftPosition(area.getTopLeft());
    else
        editor->setBounds(area);
}

void StandaloneContent::componentMovedOrResized(juce::Component&, bool, bool wasResized)
{
    if (wasResized && !fittingEditor)
        fitEditor();
}
