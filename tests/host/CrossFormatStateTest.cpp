// A state saved by the VST3 build of the plug-in, loaded by the LV2 build, and back.

#include "HostedPluginTest.h"
#include "PluginState.h"

#include <map>

namespace
{
// Plain values by parameter ID, as the plug-in's own state document holds them.
std::map<juce::String, double> savedValues(const juce::MemoryBlock& state)
{
    std::map<juce::String, double> values;
    if (const auto document =
            juce::AudioProcessor::getXmlFromBinary(state.getData(), (int)state.getSize()))
        for (auto* param : document->getChildWithTagNameIterator("PARAM"))
            values[param->getStringAttribute("id")] = param->getDoubleAttribute("value");
    return values;
}

// Normalised values a user sets through the VST3 host, and the plain values that must arrive.
struct Setting
{
    const char* id;
    float normalised;
    double plain;
};
const Setting settings[] = {
    {"pregain", 0.625f, 12.0}, {"postgain", 0.3125f, -18.0}, {"drywet", 0.42f, 42.0},
    {"pbypass", 1.0f, 1.0},    {"p0", 0.91f, 0.91},          {"p1", 0.07f, 0.07},
    {"p2", 0.33f, 0.33},
};
} // namespace

TEST(CrossFormatStateTest, EveryParameterGoesFromTheVst3ToTheLv2AndBack)
{
    juce::ScopedJuceInitialiser_GUI juce;
    PluginLoader loader;
    juce::String error;
    const auto vst3 = loader.load(builtBundle(), 48000.0, 512, error);
    ASSERT_NE(vst3, nullptr) << error;
    const auto lv2 = loader.load(juce::File(GRINDLE_LV2_BUNDLE), 48000.0, 512, error);
    ASSERT_NE(lv2, nullptr) << error;
    const auto backAgain = loader.load(builtBundle(), 48000.0, 512, error);
    ASSERT_NE(backAgain, nullptr) << error;

    const auto& params = vst3->getParameters();
    for (int i = 0; i < (int)std::size(settings); ++i)
        params[i]->setValueNotifyingHost(settings[i].normalised);
    const auto fromVst3 = pluginState(*vst3);
    ASSERT_EQ(savedValues(fromVst3).size(), std::size(settings));

    ASSERT_TRUE(restorePluginState(*lv2, fromVst3));
    const auto fromLv2 = pluginState(*lv2);
    ASSERT_TRUE(restorePluginState(*backAgain, fromLv2));
    const auto lv2Values = savedValues(fromLv2);
    const auto backValues = savedValues(pluginState(*backAgain));
    for (const auto& s : settings)
    {
        ASSERT_EQ(lv2Values.count(s.id), 1u) << s.id;
        EXPECT_NEAR(lv2Values.at(s.id), s.plain, 1e-6) << "LV2: " << s.id;
        EXPECT_NEAR(backValues.at(s.id), s.plain, 1e-6) << "VST3 again: " << s.id;
    }
}
