#include "StateBlockCheck.h"

#include "StateFormat.h"

#include <juce_core/juce_core.h>

bool opensTooManyElements(const void* data, int sizeInBytes)
{
    // The same text that juce::AudioProcessor::getXmlFromBinary hands to the parser, decoded the
    // same way (an overlong UTF-8 sequence can decode to '<').
    if (data == nullptr || sizeInBytes <= 8)
        return false;
    const auto* bytes = static_cast<const char*>(data);
    const auto length = static_cast<int>(juce::ByteOrder::littleEndianInt(bytes + 4));
    if (length <= 0)
        return false;
    const auto text = juce::String::fromUTF8(bytes + 8, juce::jmin(sizeInBytes - 8, length));

    // Every element the parser descends into starts with '<' not followed by '/', so this count
    // bounds the nesting depth whatever else the text holds.
    int opened = 0;
    for (auto c = text.getCharPointer(); !c.isEmpty(); ++c)
        if (*c == '<' && c[1] != '/' && ++opened > StateFormat::maxElements)
            return true;
    return false;
}
