#include "StateBlockCheck.h"

#include "StateFormat.h"

#include <juce_core/juce_core.h>

bool isSafeToParse(const void* data, int sizeInBytes)
{
    // Blocks without a text part are refused by juce::AudioProcessor::getXmlFromBinary itself.
    if (data == nullptr || sizeInBytes <= 8)
        return true;
    const auto* bytes = static_cast<const char*>(data);
    const auto length = static_cast<int>(juce::ByteOrder::littleEndianInt(bytes + 4));
    if (length <= 0)
        return true;

    // The same bytes that getXmlFromBinary hands to the parser.
    const auto textSize = juce::jmin(sizeInBytes - 8, length);
    if (!juce::CharPointer_UTF8::isValidString(bytes + 8, textSize))
        return false;
    const auto text = juce::String::fromUTF8(bytes + 8, textSize);

    // Every element the parser descends into starts with '<' not followed by '/', so this count
    // bounds the nesting depth whatever else the text holds. It counts decoded characters: an
    // overlong UTF-8 sequence can also decode to '<'. A processing instruction followed by text
    // inside an element sends the parser round in circles; only the header may have one.
    int opened = 0;
    for (auto c = text.getCharPointer(); !c.isEmpty(); ++c)
    {
        if (*c != '<' || c[1] == '/')
            continue;
        if (c[1] == '?' && c.getAddress() != text.getCharPointer().getAddress())
            return false;
        if (++opened > StateFormat::maxElements)
            return false;
    }
    return true;
}
