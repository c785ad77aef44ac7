#pragma once

#include "PluginLoader.h"

#include <gtest/gtest.h>

// The built bundle: the binary sits two folders below the bundle's root.
inline juce::File builtBundle()
{
    return juce::File(GRINDLE_BUNDLE_BINARY)
        .getParentDirectory()
        .getParentDirectory()
        .getParentDirectory();
}

// One instance of the built plug-in, loaded as a DAW loads it.
struct HostedPluginTest : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI juce;
    PluginLoader loader;
    std::unique_ptr<juce::AudioPluginInstance> plugin = load();

    std::unique_ptr<juce::AudioPluginInstance> load()
    {
        juce::String error;
        auto instance = loader.load(builtBundle(), 48000.0, 512, error);
        EXPECT_NE(instance, nullptr) << error;
        return instance;
    }

    void SetUp() override { ASSERT_NE(plugin, nullptr); }
};
