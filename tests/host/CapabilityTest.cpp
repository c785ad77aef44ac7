/*
 * Checks what the loaded plug-in tells a host about itself: its description, buses, single program
 * and the channel layouts it takes. Each test gets its own instance from the fixture, so the mono
 * layout set in one does not reach the others. The program test goes past JUCE's wrapper to the
 * VST3 component and asks that for its unit interface.
 */
#include "../common/BusLayoutCases.h"
#include "HostedPluginTest.h"

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <ProductIdentity.h>

namespace
{
Steinberg::Vst::IComponent* componentOf(juce::AudioPluginInstance& plugin)
{
    // JUCE calls the visit method that matches the plug-in's format. For any format but VST3 the
    // override is not called and the pointer stays null, which the caller has to check.
    struct Visitor : juce::ExtensionsVisitor
    {
        void visitVST3Client(const VST3Client& client) override
        {
            component = client.getIComponentPtr();
        }
        Steinberg::Vst::IComponent* component = nullptr;
    } visitor;
    plugin.getExtensions(visitor);
    return visitor.component;
}

juce::String toString(const Steinberg::Vst::String128 text)
{
    // The cast bridges two types for the same 16-bit unit; reading stops at the terminating zero.
    return juce::String(
        juce::CharPointer_UTF16(reinterpret_cast<const juce::CharPointer_UTF16::CharType*>(text)));
}
} // namespace

TEST_F(HostedPluginTest, IdentityAndCapabilities)
{
    const auto description = plugin->getPluginDescription();
    EXPECT_EQ(description.name, ProductIdentity::name);
    EXPECT_EQ(description.manufacturerName, ProductIdentity::company);
    EXPECT_EQ(description.version, ProductIdentity::version);
    EXPECT_EQ(description.category, "Fx");
    EXPECT_FALSE(description.isInstrument);

    EXPECT_FALSE(plugin->acceptsMidi());
    EXPECT_FALSE(plugin->producesMidi());
    EXPECT_EQ(plugin->getTailLengthSeconds(), 0.0);
    EXPECT_EQ(plugin->getLatencySamples(), 0);

    // Fatal checks, because getBus(…, 0) below is dereferenced at once.
    ASSERT_EQ(plugin->getBusCount(true), 1);
    ASSERT_EQ(plugin->getBusCount(false), 1);
    EXPECT_EQ(plugin->getBus(true, 0)->getName(), "Input");
    EXPECT_EQ(plugin->getBus(false, 0)->getName(), "Output");
    EXPECT_EQ(plugin->getMainBusNumInputChannels(), 2);
    EXPECT_EQ(plugin->getMainBusNumOutputChannels(), 2);
}

TEST_F(HostedPluginTest, OneNamedProgram)
{
    auto* component = componentOf(*plugin);
    ASSERT_NE(component, nullptr);
    // Queries the component for the interface, and releases it when the test ends.
    Steinberg::FUnknownPtr<Steinberg::Vst::IUnitInfo> units(component);
    ASSERT_TRUE(units);

    ASSERT_EQ(units->getProgramListCount(), 1);
    Steinberg::Vst::ProgramListInfo list{};
    ASSERT_EQ(units->getProgramListInfo(0, list), Steinberg::kResultOk);
    EXPECT_EQ(list.programCount, 1);
    Steinberg::Vst::String128 name{};
    ASSERT_EQ(units->getProgramName(list.id, 0, name), Steinberg::kResultOk);
    EXPECT_FALSE(toString(name).isEmpty());
}

TEST_F(HostedPluginTest, MonoOrStereoOnly)
{
    expectMonoOrStereoOnly(*plugin, false);
}

TEST_F(HostedPluginTest, RunsInMono)
{
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add(juce::AudioChannelSet::mono());
    mono.outputBuses.add(juce::AudioChannelSet::mono());
    ASSERT_TRUE(plugin->setBusesLayout(mono));
    EXPECT_EQ(plugin->getMainBusNumInputChannels(), 1);
    EXPECT_EQ(plugin->getMainBusNumOutputChannels(), 1);

    // The layout is settled before preparing, and the buffer has one channel to match it.
    plugin->prepareToPlay(44100.0, 256);
    juce::AudioBuffer<float> buffer(1, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    plugin->processBlock(buffer, midi);
    plugin->releaseResources();
}
