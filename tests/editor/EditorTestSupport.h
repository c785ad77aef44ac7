#pragma once

#include "processor/FlexyParameter.h"
#include "processor/TheGrindleAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace juce
{
// JUCE's own hook for handling one pending message; tests use it to run the message loop.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace EditorTestSupport
{
inline void dispatchPendingMessages()
{
    for (int i = 0; i < 100 && juce::dispatchNextMessageOnSystemQueue(true); ++i)
    {
    }
}

inline FlexyParameter& parameter(TheGrindleAudioProcessor& processor, const juce::String& id)
{
    return *dynamic_cast<FlexyParameter*>(processor.parameters.getParameter(id));
}

// A left-button mouse event at the centre of a component, as the framework would deliver it.
inline juce::MouseEvent mouseAt(juce::Component& component, juce::Point<float> position,
                                int numberOfClicks = 1, bool wasDragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(
        juce::Desktop::getInstance().getMainMouseSource(), position,
        juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier),
        juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
        juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
        juce::MouseInputSource::defaultTiltY, &component, &component, now,
        component.getLocalBounds().getCentre().toFloat(), now, numberOfClicks, wasDragged);
}

inline juce::MouseEvent mouseAtCentre(juce::Component& component, int numberOfClicks = 1)
{
    return mouseAt(component, component.getLocalBounds().getCentre().toFloat(), numberOfClicks);
}

// An open editor on a fresh processor, as the host would create it.
struct OpenEditor
{
    TheGrindleAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor{processor.createEditor()};

    juce::Component& pedalFace() const { return *editor->getChildComponent(0); }
    juce::Component& topBar() const { return *editor->getChildComponent(1); }
};
} // namespace EditorTestSupport
