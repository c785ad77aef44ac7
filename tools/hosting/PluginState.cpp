#include "PluginState.h"

namespace
{
bool isLv2(const juce::AudioPluginInstance& plugin)
{
    return plugin.getPluginDescription().pluginFormatName == "LV2";
}

// JUCE's LV2 hosting keeps a Turtle document in which the block is the string literal of the
// plug-in's StateString property, in JUCE's base64, whose alphabet has no quotes.
juce::Range<int> lv2Literal(const juce::String& document)
{
    const int property = document.indexOf("StateString>");
    const int open = property < 0 ? -1 : document.indexOfChar(property, '"');
    const int close = open < 0 ? -1 : document.indexOfChar(open + 1, '"');
    return close < 0 ? juce::Range<int>() : juce::Range<int>(open + 1, close);
}

// The plug-in's binary XML container ends with its text's zero; the VST3 client appends data of
// its own after it.
juce::MemoryBlock withoutTrailer(const juce::MemoryBlock& block)
{
    if (block.getSize() < 9)
        return block;
    const auto length =
        juce::ByteOrder::littleEndianInt(static_cast<const char*>(block.getData()) + 4);
    const size_t size = 9 + static_cast<size_t>(length);
    return size <= block.getSize() ? juce::MemoryBlock(block.getData(), size) : block;
}
} // namespace

juce::MemoryBlock pluginState(juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostState, own;
    plugin.getStateInformation(hostState);
    if (isLv2(plugin))
    {
        const auto document = hostState.toString();
        const auto literal = lv2Literal(document);
        if (literal.isEmpty() ||
            !own.fromBase64Encoding(document.substring(literal.getStart(), literal.getEnd())))
            return {};
        return own;
    }
    const auto head = juce::AudioProcessor::getXmlFromBinary(hostState.getData(),
                                                             static_cast<int>(hostState.getSize()));
    auto* component = head == nullptr ? nullptr : head->getChildByName("IComponent");
    if (component == nullptr || !own.fromBase64Encoding(component->getAllSubText()))
        return {};
    return withoutTrailer(own);
}

bool restorePluginState(juce::AudioPluginInstance& plugin, const juce::MemoryBlock& state)
{
    juce::MemoryBlock hostState;
    if (isLv2(plugin))
    {
        // The instance's own document gives the wrapper, with its port values, to put it in.
        plugin.getStateInformation(hostState);
        auto document = hostState.toString();
        const auto literal = lv2Literal(document);
        if (literal.isEmpty())
            return false;
        document = document.replaceSection(literal.getStart(), literal.getLength(),
                                           state.toBase64Encoding());
        plugin.setStateInformation(document.toRawUTF8(),
                                   static_cast<int>(document.getNumBytesAsUTF8()));
        return true;
    }
    juce::XmlElement wrapper("VST3PluginState");
    wrapper.createNewChildElement("IComponent")->addTextElement(state.toBase64Encoding());
    juce::AudioProcessor::copyXmlToBinary(wrapper, hostState);
    plugin.setStateInformation(hostState.getData(), static_cast<int>(hostState.getSize()));
    return true;
}
