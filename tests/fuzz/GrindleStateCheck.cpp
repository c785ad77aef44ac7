/*
 * Checks a block from the cheapest test to the dearest: size and magic, then the length field,
 * then the parsed XML and its root tag.
 */
#include "GrindleStateCheck.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstring>

namespace
{
std::uint32_t littleEndian32(const std::uint8_t* bytes)
{
    return (std::uint32_t)bytes[0] | ((std::uint32_t)bytes[1] << 8) |
           ((std::uint32_t)bytes[2] << 16) | ((std::uint32_t)bytes[3] << 24);
}
} // namespace

bool isGrindleState(const std::uint8_t* data, std::size_t size)
{
    constexpr std::uint32_t magic = 0x21324356; // "VC2!"
    if (size <= 8 || littleEndian32(data) != magic)
        return false;
    const auto length = (std::int32_t)littleEndian32(data + 4);
    if (length <= 0)
        return false;

    // A length beyond the block is cut to the bytes present: 20 bytes claiming 100 leave 12 of
    // text.
    const auto textSize = std::min(size - 8, (std::size_t)length);
    const auto text =
        juce::String::fromUTF8(reinterpret_cast<const char*>(data + 8), (int)textSize);
    const auto document = juce::parseXML(text);
    return document != nullptr && document->getTagName().equalsIgnoreCase("TheGrindleVelmora");
}
