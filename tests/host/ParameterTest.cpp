/*
 * Compares the parameters a host sees with the shared table, in order, then checks how values turn
 * into text and back.
 */
#include "../common/ExpectedParameters.h"
#include "HostedPluginTest.h"

#include <iterator>

TEST_F(HostedPluginTest, SevenParametersInOrderThenTheHostBypass)
{
    const auto& params = plugin->getParameters();
    const auto count = static_cast<int>(std::size(parameterTable));
    // The extra one is the host's bypass, expected last. The check is fatal because the indexing
    // below relies on this size.
    ASSERT_EQ(params.size(), count + 1);

    for (int i = 0; i < count; ++i)
    {
        const auto& e = parameterTable[i];
        auto* p = params[i];
        EXPECT_EQ(p->getName(128), e.hostName) << i;
        EXPECT_FLOAT_EQ(p->getDefaultValue(), expected::normalisedDefault(e)) << e.id;
        EXPECT_FLOAT_EQ(p->getValue(), expected::normalisedDefault(e)) << e.id;
        EXPECT_EQ(p->getText(p->getDefaultValue(), 128), expected::defaultText(e)) << e.id;
        EXPECT_EQ(p->getNumSteps(), juce::AudioProcessor::getDefaultNumParameterSteps()) << e.id;
        EXPECT_TRUE(p->isAutomatable()) << e.id;
        EXPECT_NE(p, plugin->getBypassParameter()) << e.id;
    }

    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE(bypass, nullptr);
    EXPECT_EQ(bypass, params[count]);
    EXPECT_FLOAT_EQ(bypass->getValue(), 0.0f);
}

TEST_F(HostedPluginTest, ValueTextsBothWays)
{
    const auto& params = plugin->getParameters();
    struct Case
    {
        int index;
        float normalised;
        const char* text;
    };
    // Pre Gain runs from -48 to 48, so 0.25 gives -48 + 0.25 * 96 = -24. Index 2 runs to 100, so
    // 0.123456 is 12.3456, shown as 12.35.
    const Case cases[] = {
        {0, 0.25f, "-24.00"},
        {2, 0.123456f, "12.35"},
        {1, 1.0f, "48.00"},
        {6, 0.0f, "0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(params[c.index]->getText(c.normalised, 128), c.text) << c.index;

    // (-6 + 48) / 96 = 0.4375.
    EXPECT_FLOAT_EQ(params[0]->getValueForText("-6"), 0.4375f);
    // Text above the maximum of 100 is held at the top of the range.
    EXPECT_FLOAT_EQ(params[2]->getValueForText("250"), 1.0f);
}
