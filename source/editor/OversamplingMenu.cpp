/*
 * Builds a one-item popup from the processor's current state on a right click and shows it without
 * blocking.
 */
#include "OversamplingMenu.h"

#include "processor/TheGrindleAudioProcessor.h"

juce::String OversamplingMenu::itemText(const TheGrindleAudioProcessor& processor)
{
    // The difference between the stages: 3.5 ms against 2 ms reads "1.50 ms more".
    const double more = processor.stageLatencyMs(true) - processor.stageLatencyMs(false);
    return "Four-times drive stage (less fizz on high notes, more CPU, " + juce::String(more, 2) +
           " ms more latency)";
}

juce::PopupMenu OversamplingMenu::menu() const
{
    juce::PopupMenu popup;
    const bool on = processor.isOversampledDrive();
    // The action sets the opposite of the tick as drawn, even if the stage changes while the menu
    // is open.
    popup.addItem(itemText(processor), true, on,
                  [&target = processor, on] { target.setOversampledDrive(!on); });
    return popup;
}

void OversamplingMenu::mouseDown(const juce::MouseEvent& event)
{
    // Tied to the clicked component, so that the menu goes when the editor does.
    if (event.mods.isPopupMenu())
        menu().showMenuAsync(juce::PopupMenu::Options()
                                 .withTargetComponent(event.eventComponent)
                                 .withMousePosition());
}
