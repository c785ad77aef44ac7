/*
 * Checks the parameters on a live processor, in the two scales they use: the 0 to 1 value a host
 * sends and the plain value the engine reads. Tests fetch a parameter by id through the fixture's
 * param(), or walk the processor's list beside parameterTable and expected::hostOrder.
 */
#include "../common/ExpectedParameters.h"
#include "processor/FlexyParameter.h"
#include "processor/TheGrindleAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
struct ParameterTest : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI juce;
    TheGrindleAudioProcessor processor;

    // Returns the concrete type, so that tests can reach value and displayName. The id must name
    // an existing parameter.
    FlexyParameter& param(const char* id)
    {
        auto* p = dynamic_cast<FlexyParameter*>(processor.parameters.getParameter(id));
        EXPECT_NE(p, nullptr) << id;
        return *p;
    }
};

} // namespace

TEST_F(ParameterTest, SevenParametersInHostOrderWithDefaults)
{
    const auto& all = processor.getParameters();
    ASSERT_EQ(all.size(), static_cast<int>(std::size(expected::hostOrder)));
    // Both sizes are asserted before the loop because one index runs through all three lists.
    ASSERT_EQ(std::size(parameterTable), std::size(expected::hostOrder));
    for (int i = 0; i < all.size(); ++i)
    {
        const auto& e = parameterTable[i];
        auto* p = dynamic_cast<FlexyParameter*>(all[i]);
        ASSERT_NE(p, nullptr) << i;
        EXPECT_EQ(p->getParameterID(), expected::hostOrder[i]);
        // The engine has renamed its four controls by the time a host looks.
        EXPECT_EQ(p->getName(128), e.hostName);
        EXPECT_FLOAT_EQ(p->getDefaultValue(), expected::normalisedDefault(e)) << e.id;
        EXPECT_FLOAT_EQ(p->getValue(), expected::normalisedDefault(e)) << e.id;
        EXPECT_EQ(p->getCurrentValueAsText(), expected::defaultText(e)) << e.id;
        // The largest 32-bit int: the host is told of a continuous control, although values snap
        // to hundredths.
        EXPECT_EQ(p->getNumSteps(), 2147483647) << e.id;
        EXPECT_TRUE(p->isAutomatable()) << e.id;
        EXPECT_FALSE(p->isDiscrete()) << e.id;
        EXPECT_FALSE(p->isBoolean()) << e.id;
        EXPECT_EQ(p->getLabel(), "") << e.id;
    }
}

TEST_F(ParameterTest, SetValueSnapsToHundredthsAndClamps)
{
    struct Case
    {
        const char* id;
        float normalised;
        float plain;
        const char* text;
    };
    // pregain spans -48 to 48, so 0.25 gives -48 + 0.25 * 96 = -24. For drywet 0.123456 is
    // 12.3456, which snaps to 12.35. Inputs outside 0 to 1 land on the nearer end.
    const Case cases[] = {
        {"drywet", 0.123456f, 12.35f, "12.35"}, {"pregain", 0.25f, -24.0f, "-24.00"},
        {"pregain", 1.5f, 48.0f, "48.00"},      {"pregain", -0.2f, -48.0f, "-48.00"},
        {"p0", 0.004f, 0.0f, "0.00"},           {"p0", 0.006f, 0.01f, "0.01"},
    };
    for (const auto& c : cases)
    {
        auto& p = param(c.id);
        p.setValue(c.normalised);
        EXPECT_FLOAT_EQ(p.value.load(), c.plain) << c.id << " " << c.normalised;
        EXPECT_EQ(p.getCurrentValueAsText(), c.text) << c.id << " " << c.normalised;
    }
}

TEST_F(ParameterTest, TextConversionsInBothDirections)
{
    // (-6 + 48) / 96 = 0.4375. Text without a number counts as plain 0, which is the middle of
    // pregain but the bottom of drywet, not its default of 100.
    EXPECT_FLOAT_EQ(param("pregain").getValueForText("-6"), 0.4375f);
    EXPECT_FLOAT_EQ(param("pregain").getValueForText("abc"), 0.5f);
    EXPECT_FLOAT_EQ(param("drywet").getValueForText("abc"), 0.0f);
    EXPECT_FLOAT_EQ(param("drywet").getValueForText("250"), 1.0f);
    EXPECT_FLOAT_EQ(param("p1").getValueForText("0.333"), 0.33f);
    // The second argument limits the length: 3 cuts "100.00" to "100", while 0 means no limit.
    EXPECT_EQ(param("drywet").getText(1.0f, 3), "100");
    EXPECT_EQ(param("drywet").getText(1.0f, 0), "100.00");
    EXPECT_EQ(param("pregain").getText(0.0f, 1024), "-48.00");
}

TEST_F(ParameterTest, DisplayNameIsReassignableAndTruncated)
{
    auto& p = param("p2");
    p.displayName = "Level";
    EXPECT_EQ(p.getName(128), "Level");
    EXPECT_EQ(p.getName(2), "Le");
    EXPECT_EQ(p.name, "Parameter 3");
}
