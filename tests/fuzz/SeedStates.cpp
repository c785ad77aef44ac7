// Writes a few real saved states into the folder given, as the fuzzer's starting corpus.
#include "processor/TheGrindleAudioProcessor.h"

#include <cstdio>
#include <cstring>

namespace
{
void save(TheGrindleAudioProcessor& processor, const juce::File& file)
{
    juce::MemoryBlock block;
    processor.getStateInformation(block);
    file.replaceWithData(block.getData(), block.getSize());
}

// A state block holding the text as it is, however the framework would write it.
void saveText(const juce::File& file, const char* text)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out(block, false);
    out.writeInt(0x21324356); // "VC2!"
    const auto length = static_cast<int>(std::strlen(text));
    out.writeInt(length);
    out.write(text, static_cast<size_t>(length));
    out.writeByte(0);
    out.flush();
    file.replaceWithData(block.getData(), block.getSize());
}

// The host-facing setter takes 0 to 1, so the plain value is converted first: -12.5 in a range of
// -48 to 48 becomes 35.5 / 96, about 0.37. The ID must exist, since an unknown one gives a null
// pointer.
void setPlain(TheGrindleAudioProcessor& processor, const char* id, float plain)
{
    auto* parameter = processor.parameters.getParameter(id);
    parameter->setValueNotifyingHost(parameter->convertTo0to1(plain));
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    if (!folder.createDirectory())
    {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    TheGrindleAudioProcessor processor;
    save(processor, folder.getChildFile("default.state"));

    setPlain(processor, "pregain", -12.5f);
    setPlain(processor, "postgain", 7.25f);
    setPlain(processor, "drywet", 33.0f);
    setPlain(processor, "pbypass", 1.0f);
    setPlain(processor, "p0", 0.87f);
    setPlain(processor, "p1", 0.12f);
    setPlain(processor, "p2", 0.4f);
    save(processor, folder.getChildFile("changed.state"));

    // A state from a later version that knows one more parameter.
    auto xml = processor.parameters.copyState().createXml();
    xml->setAttribute("plugin_version", 2);
    auto* extra = xml->createNewChildElement("PARAM");
    extra->setAttribute("id", "future");
    extra->setAttribute("value", 3);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary(*xml, block);
    folder.getChildFile("later-version.state").replaceWithData(block.getData(), block.getSize());

    // What the reader does beyond the states above: references, character data, comments,
    // quotes of both kinds, nesting and text between elements. Each text is one element, in
    // parentheses where two literals of like length would look like a missing comma.
    const char* const texts[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <TheGrindleVelmora plugin_version=\"1\">"
        "<PARAM id=\"p&#x30;\" value=\"0&#46;25\"/><PARAM id='p1' value='&amp;&lt;&gt;&quot;"
        "&apos;'/></TheGrindleVelmora>",
        "<?xml version=\"1.0\"?> <thegrindlevelmora><!-- a --><![CDATA[ <PARAM/> ]]>"
        "<PARAM id=\"drywet\" value=\"50\"><a><b>text &#10; more</b></a></PARAM>"
        "</thegrindlevelmora>",
        ("<TheGrindleVelmora oversampling=\"1\">\r\n <PARAM id=\"pregain\" value=\"-1e39\"/>"
         "<PARAM id=\"postgain\" value=\"nan\"/>&unknown;</TheGrindleVelmora>"),
    };
    int n = 0;
    for (const char* text : texts)
        saveText(folder.getChildFile("markup-" + juce::String(++n) + ".state"), text);
    return 0;
}
