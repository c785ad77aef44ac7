// Finding the plug-in in an LV2 bundle, as LV2 hosts find it.

#include "Lv2Bundle.h"

#include <gtest/gtest.h>

namespace
{
const juce::File builtLv2{GRINDLE_LV2_BUNDLE};
}

TEST(Lv2Bundle, TheBuiltBundleHoldsThePlugIn)
{
    juce::String error;
    const auto uri = lv2PluginUri(builtLv2, {}, error);
    EXPECT_TRUE(uri.endsWith("/plugins/the-grindle")) << uri;
    EXPECT_TRUE(error.isEmpty()) << error;
}

// Hosts load the first bundle they find with a URI: a copy on their search path would be loaded
// in place of the one asked for.
TEST(Lv2Bundle, ACopyOnTheHostsPathIsReported)
{
    const juce::TemporaryFile scratch;
    const auto installed = scratch.getFile().getChildFile("The Grindle.lv2");
    ASSERT_TRUE(builtLv2.copyDirectoryTo(installed));

    juce::String error;
    EXPECT_TRUE(
        lv2PluginUri(builtLv2, juce::FileSearchPath(scratch.getFile().getFullPathName()), error)
            .isEmpty());
    EXPECT_TRUE(error.contains(installed.getFullPathName())) << error;
    EXPECT_TRUE(error.contains("would be loaded instead")) << error;
    scratch.getFile().deleteRecursively();
}
