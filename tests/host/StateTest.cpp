#include "HostedPluginTest.h"

#include <string>
#include <vector>

namespace
{
// The plug-in's own document inside a host's saved state: the component's part of it.
std::unique_ptr<juce::XmlElement> pluginDocument(const juce::MemoryBlock& hostState)
{
    const auto head =
        juce::AudioProcessor::getXmlFromBinary(hostState.getData(), (int)hostState.getSize());
    if (head == nullptr)
        return nullptr;
    auto* component = head->getChildByName("IComponent");
    if (component == nullptr)
        return nullptr;
    juce::MemoryBlock block;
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
const Change changes[] = {
    {"pregain", 0.25f, -24.0f}, {"postgain", 0.75f, 24.0f}, {"drywet", 0.33f, 33.0f},
    {"pbypass", 1.0f, 1.0f},    {"p0", 0.87f, 0.87f},       {"p1", 0.12f, 0.12f},
    {"p2", 0.4f, 0.4f},
};
} // namespace

TEST_F(HostedPluginTest, HostChangesReachTheSavedState)
{
    const auto& params = plugin->getParameters();
    for (int i = 0; i < (int)std::size(changes); ++i)
        params[i]->setValueNotifyingHost(changes[i].normalised);
    plugin->getBypassParameter()->setValueNotifyingHost(1.0f);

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

TEST_F(HostedPluginTest, SavedStateRestoresExactlyIntoAFreshInstance)
{
    const auto& params = plugin->getParameters();
    for (int i = 0; i < (int)std::size(changes); ++i)
        params[i]->setValueNotifyingHost(changes[i].normalised);
    plugin->getBypassParameter()->setValueNotifyingHost(1.0f);
    juce::MemoryBlock saved;
    plugin->getStateInformation(saved);

    auto fresh = load();
    ASSERT_NE(fresh, nullptr);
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
    EXPECT_TRUE(restored->isEquivalentTo(original.get(), false)) << restored->toString() << "\n"
                                                                 << original->toString();
}

namespace
{
// A host's saved state whose component part is the given text in the plug-in's container.
juce::MemoryBlock hostStateHolding(const std::string& text)
{
    juce::MemoryBlock block;
    {
        juce::MemoryOutputStream out(block, false);
        out.writeInt(0x21324356);
        out.writeInt((int)text.size());
        out.write(text.data(), text.size());
        out.writeByte(0);
    }
    juce::XmlElement head("VST3PluginState");
    head.createNewChildElement("IComponent")->addTextElement(block.toBase64Encoding());
    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary(head, hostState);
    return hostState;
}

std::string repeated(const std::string& text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}
} // namespace

// The framework's XML reader recurses once per nested element, steps past the end of a broken
// UTF-8 sequence and loops for ever on a processing instruction followed by text inside an
// element: such text is refused before it is parsed. A state with a few hundred
// elements is still read.
TEST_F(HostedPluginTest, TextTheParserCannotTakeIsRefused)
{
    const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <TheGrindleVelmora>"
                               "<PARAM id=\"p0\" value=\"0.1\"/>";
    const std::string footer = "</TheGrindleVelmora>";
    constexpr int depth = 200000;
    struct Case
    {
        const char* what;
        std::string text;
        bool restored;
    };
    const Case cases[] = {
        {"deep nesting", header + repeated("<a>", depth) + repeated("</a>", depth) + footer, false},
        // 0xC0 0xBC is an overlong encoding of '<'.
        {"deep nesting, overlong '<'",
         header +
             repeated("\xC0\xBC"
                      "a>",
                      depth) +
             footer,
         false},
        {"broken UTF-8 at the end", header + footer + "\xF0", false},
        {"processing instruction, then text", header + "<?x?>text" + footer, false},
        {"many elements", header + repeated("<PARAM id=\"unknown\" value=\"1\"/>", 200) + footer,
         true},
    };
    for (const auto& c : cases)
    {
        auto* p0 = plugin->getParameters()[4];
        p0->setValueNotifyingHost(0.75f);
        const auto state = hostStateHolding(c.text);
        plugin->setStateInformation(state.getData(), (int)state.getSize());
        EXPECT_FLOAT_EQ(p0->getValue(), c.restored ? 0.1f : 0.75f) << c.what;
    }
}

TEST_F(HostedPluginTest, NotANumberLeavesTheValue)
{
    auto* preGain = plugin->getParameters()[0];
    preGain->setValueNotifyingHost(0.25f);
    const auto state = hostStateHolding("<?xml version=\"1.0\" encoding=\"UTF-8\"?> "
                                        "<TheGrindleVelmora><PARAM id=\"pregain\" value=\"nan\"/>"
                                        "<PARAM id=\"p0\" value=\"0.1\"/></TheGrindleVelmora>");
    plugin->setStateInformation(state.getData(), (int)state.getSize());
    EXPECT_FLOAT_EQ(preGain->getValue(), 0.25f);
    EXPECT_FLOAT_EQ(plugin->getParameters()[4]->getValue(), 0.1f);

    juce::MemoryBlock saved;
    plugin->getStateInformation(saved);
    const auto document = pluginDocument(saved);
    ASSERT_NE(document, nullptr);
    EXPECT_FLOAT_EQ(
        (float)document->getChildByAttribute("id", "pregain")->getDoubleAttribute("value"), -24.0f);
}
