#include "StateBlockCheck.h"

#include "StateFormat.h"

#include <juce_core/juce_core.h>

#include <cstring>

namespace
{
using Text = juce::String::CharPointerType;

// c is at "&#". The reader steps over the end of the text when a hexadecimal reference runs into
// it, and puts whatever number it reads into the text as a character, valid or not.
bool isWholeCharacterReference(Text c)
{
    c += 2;
    const bool hex = *c == 'x' || *c == 'X';
    if (hex)
        ++c;
    juce::int64 code = 0;
    int digits = 0;
    for (; *c != ';'; ++c)
    {
        const int digit = hex ? juce::CharacterFunctions::getHexDigitValue(*c)
                              : (*c >= '0' && *c <= '9' ? static_cast<int>(*c - '0') : -1);
        if (digit < 0 || ++digits > 8)
            return false;
        code = code * (hex ? 16 : 10) + digit;
    }
    return code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
}

// c is at '&'. The reader takes any other name up to the next ';' as an entity it does not know,
// and reads that name again as markup when it starts with '<': markup this check never saw
// whole.
bool isReferenceThePlugInWrites(Text c)
{
    if (c[1] == '#')
        return isWholeCharacterReference(c);
    ++c;
    for (const char* name : {"amp;", "lt;", "gt;", "quot;", "apos;"})
        if (c.compareIgnoreCaseUpTo(Text(name), static_cast<int>(std::strlen(name))) == 0)
            return true;
    return false;
}

// c is at '<'.
bool isMarkupThePlugInWrites(Text c, Text start)
{
    // A processing instruction followed by text inside an element sends the reader round in
    // circles; only the header may have one. A document type may define entities, whose
    // expansion the reader can loop on for ever, and name files for it to read.
    if (c[1] == '?')
        return c == start;
    if (c[1] == '!')
        return juce::CharacterFunctions::compareUpTo(c, Text("<!--"), 4) == 0 ||
               juce::CharacterFunctions::compareUpTo(c, Text("<![CDATA["), 9) == 0;
    return true;
}
} // namespace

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
    // overlong UTF-8 sequence can also decode to '<'.
    const auto start = text.getCharPointer();
    int opened = 0;
    for (auto c = start; !c.isEmpty(); ++c)
    {
        if (*c == '&' && !isReferenceThePlugInWrites(c))
            return false;
        if (*c != '<' || c[1] == '/')
            continue;
        if (!isMarkupThePlugInWrites(c, start) || ++opened > StateFormat::maxElements)
            return false;
    }
    return true;
}
