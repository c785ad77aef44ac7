// The right-click menu's one item shows and switches the oversampled drive stage.
#include "editor/OversamplingMenu.h"
#include "processor/TheGrindleAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
// The menu's only item, as the menu would show it.
juce::PopupMenu::Item onlyItem(const juce::PopupMenu& menu)
{
    juce::PopupMenu::MenuItemIterator items(menu);
    EXPECT_TRUE(items.next());
    const auto item = items.getItem();
    EXPECT_FALSE(items.next());
    return item;
}
} // namespace

TEST(OversamplingMenuTest, ItemShowsAndSwitchesTheDriveStage)
{
    TheGrindleAudioProcessor processor;
    processor.prepareToPlay(48000.0, 512);
    const OversamplingMenu menu(processor);
    for (const bool expected : {true, false})
    {
        const auto item = onlyItem(menu.menu());
        EXPECT_EQ(item.text, OversamplingMenu::itemText);
        EXPECT_EQ(item.isTicked, !expected);
        item.action();
        EXPECT_EQ(processor.isOversampledDrive(), expected);
        EXPECT_EQ(processor.getLatencySamples(), expected ? 164 : 4);
    }
}
