/*
 * Checks that the machine identifier is repeatable, is 64 lower-case hex digits, and contains none
 * of the machine's or user's readable names and addresses.
 */
#include "update/MachineIdentifier.h"

#include <gtest/gtest.h>

TEST(MachineIdentifierTest, StableHashThatNamesNothing)
{
    const auto id = getMachineIdentifier();
    EXPECT_EQ(id, getMachineIdentifier());
    EXPECT_EQ(id.length(), 64);
    EXPECT_TRUE(id.containsOnly("0123456789abcdef")) << id;

    juce::StringArray revealing{juce::SystemStats::getComputerName(),
                                juce::SystemStats::getLogonName(),
                                juce::SystemStats::getFullUserName()};
    // Written without separators, because an address with colons or dashes could never match
    // inside a hex string.
    for (const auto& address : juce::MACAddress::getAllAddresses())
        revealing.add(address.toString(""));
#if JUCE_LINUX
    revealing.add(juce::File("/etc/machine-id").loadFileAsString().trim());
#endif
    for (const auto& text : revealing)
    {
        // Shorter texts could turn up in any hash by chance.
        if (text.length() >= 6)
        {
            EXPECT_FALSE(id.containsIgnoreCase(text)) << text;
        }
    }
}
