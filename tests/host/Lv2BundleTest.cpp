// Finding the plug-in in an LV2 bundle, as LV2 hosts find it.

#include "Lv2Bundle.h"

#include <gtest/gtest.h>

namespace
{
const juce::File builtLv2{GRINDLE_LV2_BUNDLE};
}

TEST(Lv2BundleTest, TheBuiltBundleHoldsThePlugInUnderItsFixedUri)
{
    juce::String error;
    EXPECT_EQ(lv2PluginUri(builtLv2, {}, error), GRINDLE_LV2_URI);
    EXPECT_TRUE(error.isEmpty()) << error;
}

// Hosts load the first bundle they find with a URI: a copy on their search path would be loaded
// in place of the one asked for, a link to it loads the bundle itself.
TEST(Lv2BundleTest, OnlyAnotherBundleOnTheHostsPathIsReported)
{
    const juce::TemporaryFile scratch;
    const auto copy = scratch.getFile().getChildFile("copy/The Grindle.lv2");
    const auto link = scratch.getFile().getChildFile("link/The Grindle.lv2");
    ASSERT_TRUE(builtLv2.copyDirectoryTo(copy));
    ASSERT_TRUE(link.getParentDirectory().createDirectory());
    ASSERT_TRUE(builtLv2.createSymbolicLink(link, false));
    const auto searching = [](const juce::File& bundle)
    { return juce::FileSearchPath(bundle.getParentDirectory().getFullPathName()); };

    juce::String error;
    EXPECT_EQ(lv2PluginUri(builtLv2, searching(link), error), GRINDLE_LV2_URI);
    EXPECT_TRUE(error.isEmpty()) << error;

    EXPECT_TRUE(lv2PluginUri(builtLv2, searching(copy), error).isEmpty());
    EXPECT_TRUE(error.contains(copy.getFullPathName())) << error;
    EXPECT_TRUE(error.contains("would be loaded instead")) << error;
    scratch.getFile().deleteRecursively();
}
