#include "OversamplingMenu.h"

#include "processor/TheGrindleAudioProcessor.h"

juce::PopupMenu OversamplingMenu::menu() const
{
    juce::PopupMenu popup;
    const bool on = processor.isOversampledDrive();
    popup.addItem(itemText, true, on,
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
