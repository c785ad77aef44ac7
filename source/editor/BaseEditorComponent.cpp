/*
 * Holds the scale a face is laid out by; a new scale calls resized() directly, because the face's
 * bounds need not have changed.
 */
#include "BaseEditorComponent.h"

BaseEditorComponent::BaseEditorComponent(TheGrindleAudioProcessor& processor,
                                         juce::AudioProcessorValueTreeState& state,
                                         float scaleToUse)
    : valueTreeState(state), processorRef(processor), scale(scaleToUse)
{
}

BaseEditorComponent::~BaseEditorComponent() = default;

void BaseEditorComponent::setScale(float newScale)
{
    scale = newScale;
    resized();
    repaint();
}
