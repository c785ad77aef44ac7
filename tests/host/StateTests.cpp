/*
 * Sets parameters from the host's side, saves the state and follows the values into the plug-in's
 * own document and into a second instance. The host wraps that document in a state of its own, so
 * pluginDocument unpacks both layers and the tests can look at what the plug-in itself stored.
 */
#include "HostedPlugin.h"

#include <vector>

namespace
{
// The plug-in's own document inside a host's saved state: the component's part of it.
std::unique_ptr<juce::XmlElement> pluginDocument(const juce::MemoryBlock& hostState)
{
    // The outer layer is the host's XML, whose IComponent child holds the plug-in's block as text.
    // A failure at either layer gives null, which the callers assert against.
    const auto head =
        juce::AudioProcessor::getXmlFromBinary(hostState.getData(), (int)hostState.getSize());
    if (head == nullptr)
        return nullptr;
    auto* component = head->getChildByName("IComponent");
    if (component == nullptr)
        return nullptr;
    juce::MemoryBlock block;
    // This is MemoryBlock's own encoding, with the size in front, and not standard Base64, so
    // another decoder would not read it.
    if (!block.fromBase64Encoding(component->getAllSubText()))
        return nullptr;
    return juce::AudioProcessor::getXmlFromBinary(block.getData(), (int)block.getSize());
}

std::vector<float> hostValues(juce::AudioPluginInstance& plugin)
{
    std::vector<float> values;
    for (auto* p : plugin.getParameters())
        values.push_back(p->getValue());
    return values;
}

// Normalised values set through the host, and the plain values the plug-in must store.
struct Change
{
    const char* id;
    float normalised;
    float plain;
};
// Rows must stay in the plug-in's parameter order, because the tests set them by index and use the
// ID only to look in the document. For example, 0.25 on -48 to 48 is 0.25 * 96 - 48 = -24.
const Change changes[] = {
    {"pregain", 0.25f, -24.0f}, {"postgain", 0.75f, 24.0f}, {"drywet", 0.33f, 33.0f},
    {"pbypass", 1.0f, 1.0f},    {"p0", 0.87f, 0.87f},       {"p1", 0.12f, 0.12f},
    {"p2", 0.4f, 0.4f},
};
} // namespace

TEST_F(HostedPlugin, HostChangesReachTheSavedState)
{
    const auto& params = plugin->getParameters();
    for (int i = 0; i < (int)std::size(changes); ++i)
        params[i]->setValueNotifyingHost(changes[i].normalised);
    // The host's bypass is a separate parameter from pbypass and has no row in the table.
    plugin->getBypassParameter()->setValueNotifyingHost(1.0f);

    // VST3 hands parameter changes to the processor along with a block, so one is run before
    // saving. The next test saves without running any.
    plugin->prepareToPlay(48000.0, 512);
    juce::AudioBuffer<float> buffer(2, 512);
    buffer.clear();
    juce::MidiBuffer midi;
    plugin->processBlock(buffer, midi);
    plugin->releaseResources();

    juce::MemoryBlock state;
    plugin->getStateInformation(state);
    const auto document = pluginDocument(state);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->getTagName(), "TheGrindleVelmora");
    for (const auto& c : changes)
    {
        auto* element = document->getChildByAttribute("id", c.id);
        ASSERT_NE(element, nullptr) << c.id;
        EXPECT_FLOAT_EQ((float)element->getDoubleAttribute("value"), c.plain) << c.id;
    }
}

TEST_F(HostedPlugin, SavedStateRestoresExactlyIntoAFreshInstance)
{
    const auto& params = plugin->getParameters();
    for (int i = 0; i < (int)std::size(changes); ++i)
        params[i]->setValueNotifyingHost(changes[i].normalised);
    plugin->getBypassParameter()->setValueNotifyingHost(1.0f);
    juce::MemoryBlock saved;
    plugin->getStateInformation(saved);

    auto fresh = load();
    ASSERT_NE(fresh, nullptr);
    // Taken before the restore, so that the last comparison of values can show that the restore
    // moved something.
    const auto freshDefaults = hostValues(*fresh);
    fresh->setStateInformation(saved.getData(), (int)saved.getSize());

    // The host's own copy holds what it sent, the fresh instance what the plug-in stored after
    // snapping to its steps: equal to within float rounding. The documents below must match
    // exactly.
    const auto restoredValues = hostValues(*fresh);
    const auto savedValues = hostValues(*plugin);
    ASSERT_EQ(restoredValues.size(), savedValues.size());
    for (size_t i = 0; i < savedValues.size(); ++i)
        EXPECT_FLOAT_EQ(restoredValues[i], savedValues[i]) << i;
    EXPECT_NE(restoredValues, freshDefaults);

    juce::MemoryBlock again;
    fresh->getStateInformation(again);
    const auto original = pluginDocument(saved);
    const auto restored = pluginDocument(again);
    ASSERT_NE(original, nullptr);
    ASSERT_NE(restored, nullptr);
    // With false, the order of attributes has to match as well as their values.
    EXPECT_TRUE(restored->isEquivalentTo(original.get(), false)) << restored->toString() << "\n"
                                                                 << original->toString();
}
