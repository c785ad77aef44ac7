// The drive stage as the player sees it: the right-click menu's one item and the switch on the
// face both show and switch the stage, and every latency they name is the one at the current
// rate.
#include "EditorTestSupport.h"

#include "StageTiming.h"
#include "editor/OversamplingMenu.h"
#include "editor/StageSwitch.h"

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

juce::String milliseconds(double rate, bool fourTimes)
{
    return juce::String(1000.0 * grindle::StageTiming::latency(rate, fourTimes) / rate, 2) + " ";
}

juce::String moreMilliseconds(double rate)
{
    const auto samples =
        grindle::StageTiming::latency(rate, true) - grindle::StageTiming::latency(rate, false);
    return juce::String(1000.0 * samples / rate, 2) + " ms more latency";
}

const double rates[] = {44100.0, 48000.0, 96000.0};
} // namespace

TEST(OversamplingMenuTest, ItemShowsAndSwitchesTheDriveStage)
{
    for (const double rate : rates)
    {
        SCOPED_TRACE(rate);
        TheGrindleAudioProcessor processor;
        processor.prepareToPlay(rate, 512);
        const OversamplingMenu menu(processor);
        for (const bool expected : {false, true})
        {
            const auto item = onlyItem(menu.menu());
            EXPECT_TRUE(item.text.contains(moreMilliseconds(rate))) << item.text;
            EXPECT_EQ(item.isTicked, !expected);
            item.action();
            EXPECT_EQ(processor.isOversampledDrive(), expected);
            EXPECT_EQ(processor.getLatencySamples(), grindle::StageTiming::latency(rate, expected));
        }
    }
}

// A click moves the switch to the other stage; a right click is the menu's and moves nothing; a
// change made elsewhere, or a new rate, shows at the next refresh.
TEST(StageSwitchTest, ShowsAndSwitchesTheStageWithItsLatency)
{
    using EditorTestSupport::mouseAtCentre;
    for (const double rate : rates)
    {
        SCOPED_TRACE(rate);
        EditorTestSupport::OpenEditor open;
        auto& processor = open.processor;
        processor.prepareToPlay(rate, 512);
        auto& control = dynamic_cast<StageSwitch&>(*open.editor->getChildComponent(3));
        control.refresh();
        EXPECT_TRUE(control.getToggleState());
        EXPECT_EQ(control.readoutText(), "LATENCY " + milliseconds(rate, true) + "MS");

        control.mouseDown(mouseAtCentre(control));
        control.mouseUp(mouseAtCentre(control));
        EXPECT_FALSE(processor.isOversampledDrive());
        EXPECT_FALSE(control.getToggleState());
        EXPECT_EQ(processor.getLatencySamples(), grindle::StageTiming::latency(rate, false));
        EXPECT_EQ(control.readoutText(), "LATENCY " + milliseconds(rate, false) + "MS");

        const auto right =
            mouseAtCentre(control).withNewPosition(control.getLocalBounds().getCentre().toFloat());
        const juce::MouseEvent rightClick(
            right.source, right.position,
            juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier), right.pressure,
            right.orientation, right.rotation, right.tiltX, right.tiltY, &control, &control,
            right.eventTime, right.mouseDownPosition, right.mouseDownTime, 1, false);
        control.mouseDown(rightClick);
        control.mouseUp(rightClick);
        EXPECT_FALSE(processor.isOversampledDrive());

        processor.setOversampledDrive(true);
        control.refresh();
        EXPECT_TRUE(control.getToggleState());
        processor.prepareToPlay(rate * 2.0, 512);
        control.refresh();
        EXPECT_EQ(control.readoutText(), "LATENCY " + milliseconds(rate * 2.0, true) + "MS");
    }
}
