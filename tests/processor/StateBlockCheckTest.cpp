#include "processor/StateBlockCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The container as the framework writes it: magic, length, text, a zero byte.
std::string block(const std::string& text)
{
    const auto n = static_cast<unsigned>(text.size());
    std::string b = "VC2!";
    for (int shift = 0; shift < 32; shift += 8)
        b += static_cast<char>((n >> shift) & 0xff);
    return b + text + '\0';
}

bool safe(const std::string& text)
{
    const auto b = block(text);
    return isSafeToParse(b.data(), static_cast<int>(b.size()));
}

const std::string head = "<?xml version=\"1.0\"?> <TheGrindleVelmora>";
const std::string whole = "<PARAM id=\"p0\" value=\"0.1\"/></TheGrindleVelmora>";

struct Case
{
    const char* what;
    std::string text;
    bool safe;
};

template <std::size_t n> void expectAll(const Case (&cases)[n])
{
    for (const auto& c : cases)
        EXPECT_EQ(safe(c.text), c.safe) << c.what;
}
} // namespace

// References cut off by the end of the text took the reader past it, and so did an unknown one
// that the reader parsed again; those the framework writes, whole, are read.
TEST(StateBlockCheckTest, OnlyTheReferencesTheFrameworkWritesAreRead)
{
    const Case cases[] = {
        {"hexadecimal, cut off", head + "&#x", false},
        {"hexadecimal digits, cut off", head + "&#x1F60", false},
        {"eight hexadecimal digits, cut off", head + "&#x0000003C", false},
        {"decimal, cut off", head + "&#", false},
        {"decimal digits, cut off", head + "&#123", false},
        {"in an attribute, cut off", head + "<PARAM id=\"&#x4", false},
        {"no digits", head + "&#x;" + whole, false},
        {"not a digit", head + "&#12a;" + whole, false},
        {"beyond Unicode", head + "&#x110000;" + whole, false},
        {"a surrogate", head + "&#xD800;" + whole, false},
        {"zero", head + "&#0;" + whole, false},
        {"nine digits", head + "&#x00000003C;" + whole, false},
        {"decimal, whole", head + "&#10;&#13;" + whole, true},
        {"hexadecimal, whole", head + "&#x1F600;&#X41;" + whole, true},
        {"named, cut off", head + "&amp" + whole, false},
        {"named, whole", head + "&amp;&LT;&gt;&quot;&apos;" + whole, true},
        {"unknown", head + "&nbsp;" + whole, false},
        // The reader parses an unknown name again, as markup, up to its ';'.
        {"unknown, holding markup", head + "&<a b='&#x3C;'/>" + whole, false},
        {"an ampersand alone", head + "& " + whole, false},
    };
    expectAll(cases);
}

TEST(StateBlockCheckTest, OnlyCommentsAndCharacterDataMayOpenWithAnExclamationMark)
{
    const Case cases[] = {
        {"document type", "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"&e;\">]><a>&e;</a>",
         false},
        {"document type naming a file", "<!DOCTYPE a SYSTEM \"/etc/passwd\"><a/>", false},
        {"document type in lower case", head + "<!doctype a>" + whole, false},
        {"comment", head + "<!-- a -->" + whole, true},
        {"character data", head + "<![CDATA[ a < b ]]>" + whole, true},
        {"comment cut off", head + "<!--", true},
        {"processing instruction after the header", head + "<?x?>text" + whole, false},
    };
    expectAll(cases);
}
