/*
 * Asks the loader for bundles that are missing or empty, and checks that it returns null with a
 * message that gives both the reason and the bundle's full path.
 */
#include "PluginLoader.h"

#include <gtest/gtest.h>

TEST(PluginLoaderTest, SaysWhyABundleCannotBeLoaded)
{
    juce::ScopedJuceInitialiser_GUI juce;
    // This only picks an unused path; creating the bundles below also creates the folder.
    const juce::TemporaryFile scratch;
    const auto folder = scratch.getFile();
    const auto empty = folder.getChildFile("Empty.vst3");
    ASSERT_TRUE(empty.createDirectory());
#if JUCE_PLUGINHOST_LV2
    const auto emptyLv2 = folder.getChildFile("Empty.lv2");
    ASSERT_TRUE(emptyLv2.createDirectory());
#endif

    struct Case
    {
        juce::File bundle;
        const char* reason;
    };
    const Case cases[] = {
        {folder.getChildFile("Missing.vst3"), "No VST3 bundle at"},
        {empty, "could not be loaded as a VST3 module"},
#if JUCE_PLUGINHOST_LV2
        {folder.getChildFile("Missing.lv2"), "No LV2 bundle at"},
        {emptyLv2, "holds 0 LV2 plug-ins instead of one"},
#endif
    };
    PluginLoader loader;
    for (const auto& c : cases)
    {
        juce::String error;
        EXPECT_EQ(loader.load(c.bundle, 44100.0, 512, error), nullptr);
        EXPECT_TRUE(error.contains(c.reason)) << error;
        EXPECT_TRUE(error.contains(c.bundle.getFullPathName())) << error;
    }
    // The temporary file's destructor does not remove a folder that still has contents.
    folder.deleteRecursively();
}
