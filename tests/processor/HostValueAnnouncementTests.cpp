// What the host hears of the parameters when an instance is prepared or a state restored: under
// LV2 every value, which JUCE's client passes on to the host; under any other format nothing,
// since to a VST3 host a change message is an edit by the user.
#include "processor/TheGrindleAudioProcessor.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace
{
// The client's view: the value of every parameter it was told about.
struct Client : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
    {
        told[index] = value;
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}

    std::map<int, float> told;
};

std::unique_ptr<TheGrindleAudioProcessor> makeFor(juce::AudioProcessor::WrapperType format)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin(format);
    auto processor = std::make_unique<TheGrindleAudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}
} // namespace

TEST(HostValueAnnouncement, Lv2HostHearsEveryValueAfterPrepareAndRestore)
{
    juce::ScopedJuceInitialiser_GUI juce;
    for (const auto format :
         {juce::AudioProcessor::wrapperType_LV2, juce::AudioProcessor::wrapperType_VST3})
    {
        const bool lv2 = format == juce::AudioProcessor::wrapperType_LV2;
        auto source = makeFor(format);
        auto* gain = source->parameters.getParameter("p0");
        gain->setValueNotifyingHost(0.8f);
        juce::MemoryBlock state;
        source->getStateInformation(state);

        auto processor = makeFor(format);
        Client client;
        processor->addListener(&client);
        processor->prepareToPlay(48000.0, 512);
        ASSERT_EQ(client.told.size(), lv2 ? 7u : 0u) << "prepared, format " << format;
        for (const auto& [index, value] : client.told)
            EXPECT_EQ(value, processor->getParameters()[index]->getValue()) << index;

        client.told.clear();
        processor->setStateInformation(state.getData(), (int)state.getSize());
        // Without the announcement only the changed Gain would be heard.
        EXPECT_EQ(client.told.size(), lv2 ? 7u : 1u) << "restored, format " << format;
        EXPECT_FLOAT_EQ(client.told[4], 0.8f) << "format " << format;
        processor->removeListener(&client);
    }
}
