/*
 * Checks how the processor saves its state to a binary block and reads one back. Helpers build
 * blocks by hand, as XML text in a small frame, so that setStateInformation() can be fed
 * well-formed, unusual and broken input. The parameter values are then read into a map from id to
 * value and compared. Most restoring tests first move parameters away from the values they expect,
 * because a restore that did nothing would otherwise pass.
 */
#include "processor/FlexyParameter.h"
#include "processor/TheGrindleAudioProcessor.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace
{
using Values = std::map<juce::String, float>;

// The binary XML container: magic, length, text, terminating zero. The length is given
// separately so that a block can claim more text than it holds.
juce::MemoryBlock makeBlock(const juce::String& xml, juce::uint32 lengthField)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out(block, false);
    // writeInt() stores the low byte first, so the block starts with the characters "VC2!", the
    // same four bytes that the hand-written block in BadBlocksChangeNothing spells out.
    out.writeInt(0x21324356);
    out.writeInt(static_cast<int>(lengthField));
    out << xml;
    // Writing a String to the stream adds no terminator, so the zero is written here. The frame is
    // therefore 9 bytes around the text: 4 magic, 4 length, 1 zero.
    out.writeByte(0);
    return block;
}

juce::MemoryBlock makeBlock(const juce::String& xml)
{
    // The length counts UTF-8 bytes, not characters, and leaves out the terminating zero.
    return makeBlock(xml, static_cast<juce::uint32>(xml.getNumBytesAsUTF8()));
}

// The attributes are pasted straight after the tag name, so a non-empty string must begin with a
// space. An empty one gives a bare root element.
juce::String document(const juce::String& tag, const juce::String& params,
                      const juce::String& attributes = " plugin_version=\"1\"")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <" + tag + attributes + ">" + params + "</" +
           tag + ">";
}

// Member order matters: the JUCE initialiser is built before the processor and destroyed after it,
// so the message manager exists for the processor's whole life.
struct StateTests : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI juce;
    TheGrindleAudioProcessor processor;

    // Reads the plain values, such as 100 for drywet, not the normalised 0 to 1 ones. Parameters
    // of another type than FlexyParameter are skipped.
    Values values(TheGrindleAudioProcessor& p)
    {
        Values v;
        for (auto* param : p.getParameters())
            if (auto* flexy = dynamic_cast<FlexyParameter*>(param))
                v[flexy->getParameterID()] = flexy->value.load();
        return v;
    }

    // The host-facing setter takes a normalised value, hence the conversion. The id must name an
    // existing parameter, since the pointer is used unchecked.
    void setPlain(const char* id, float plain)
    {
        auto* p = processor.parameters.getParameter(id);
        p->setValueNotifyingHost(p->convertTo0to1(plain));
    }

    void restore(const juce::MemoryBlock& block)
    {
        processor.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    }

    // Each value here differs from its entry in the defaults map, so a parameter that is reset can
    // be told from one left alone.
    void setNonDefaults()
    {
        setPlain("pregain", -12.5f);
        setPlain("postgain", 7.25f);
        setPlain("drywet", 33.0f);
        setPlain("pbypass", 1.0f);
        setPlain("p0", 0.87f);
        setPlain("p1", 0.12f);
        setPlain("p2", 0.4f);
    }
};

const Values defaults = {{"pregain", 0.0f}, {"postgain", 0.0f}, {"drywet", 100.0f},
                         {"pbypass", 0.0f}, {"p0", 0.5f},       {"p1", 0.5f},
                         {"p2", 1.0f}};
} // namespace

TEST_F(StateTests, DefaultStateDocument)
{
    juce::MemoryBlock block;
    processor.getStateInformation(block);
    // More than the 9 bytes of framing means that there is some text. The assertion also ends the
    // test before the reads below could leave the block.
    ASSERT_GT(block.getSize(), 9u);
    const auto* bytes = static_cast<const unsigned char*>(block.getData());
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(bytes), 0x21324356u);
    // The field holds the text length alone: a block of 209 bytes must say 200.
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(bytes + 4), block.getSize() - 9);
    EXPECT_EQ(bytes[block.getSize() - 1], 0);

    const juce::String text(juce::CharPointer_UTF8(reinterpret_cast<const char*>(bytes + 8)));
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <TheGrindleVelmora"));
    EXPECT_FALSE(text.containsChar('\n'));

    const auto xml = juce::parseXML(text);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getStringAttribute("plugin_version"), "1");
    Values saved;
    for (auto* param : xml->getChildWithTagNameIterator("PARAM"))
        saved[param->getStringAttribute("id")] = (float)param->getDoubleAttribute("value");
    EXPECT_EQ(saved, defaults);
}

// Values are compared exactly, not within a tolerance. The last check rules out a pass in which
// both processors merely hold the defaults.
TEST_F(StateTests, RoundTripIntoFreshInstanceIsExact)
{
    setNonDefaults();
    juce::MemoryBlock block;
    processor.getStateInformation(block);

    TheGrindleAudioProcessor fresh;
    fresh.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    EXPECT_EQ(values(fresh), values(processor));
    EXPECT_NE(values(fresh), defaults);
}

// The root tag is matched without regard to case, and a different or absent plugin_version does
// not stop the restore.
TEST_F(StateTests, AcceptedVariants)
{
    const juce::String params =
        "<PARAM id=\"p0\" value=\"0.25\"/><PARAM id=\"drywet\" value=\"40\"/>";
    const juce::String variants[] = {
        document("TheGrindleVelmora", params),
        document("thegrindlevelmora", params),
        document("TheGrindleVelmora", params, " plugin_version=\"2\""),
        document("TheGrindleVelmora", params, ""),
    };
    for (const auto& doc : variants)
    {
        // Moved away again for each variant; otherwise a rejected document would pass on the
        // values the one before it had set.
        setPlain("p0", 0.9f);
        setPlain("drywet", 90.0f);
        restore(makeBlock(doc));
        EXPECT_FLOAT_EQ(values(processor)["p0"], 0.25f) << doc;
        EXPECT_FLOAT_EQ(values(processor)["drywet"], 40.0f) << doc;
    }
}

TEST_F(StateTests, ValuesAreClampedSnappedOrDefaulted)
{
    // Starting from non-defaults separates the outcomes: p2 goes from 0.4 to its default of 1,
    // while drywet and p0 stay at 33 and 0.87. Out-of-range gains stop at 48 and -48, and 0.3349
    // lands on 0.33.
    setNonDefaults();
    restore(makeBlock(document("TheGrindleVelmora", "<PARAM id=\"pregain\" value=\"200\"/>"
                                                    "<PARAM id=\"postgain\" value=\"-99\"/>"
                                                    "<PARAM id=\"p1\" value=\"0.3349\"/>"
                                                    "<PARAM id=\"p2\"/>")));
    auto v = values(processor);
    EXPECT_FLOAT_EQ(v["pregain"], 48.0f);
    EXPECT_FLOAT_EQ(v["postgain"], -48.0f);
    EXPECT_FLOAT_EQ(v["p1"], 0.33f);
    EXPECT_FLOAT_EQ(v["p2"], 1.0f);      // no "value": the default
    EXPECT_FLOAT_EQ(v["drywet"], 33.0f); // no element: unchanged
    EXPECT_FLOAT_EQ(v["p0"], 0.87f);
}

TEST_F(StateTests, UnknownParamIsKeptAndWrittenAgain)
{
    restore(makeBlock(document("TheGrindleVelmora", "<PARAM id=\"p0\" value=\"0.1\"/>"
                                                    "<PARAM id=\"future\" value=\"3\"/>")));
    EXPECT_FLOAT_EQ(values(processor)["p0"], 0.1f);
    juce::MemoryBlock block;
    processor.getStateInformation(block);
    const auto xml = juce::AudioProcessor::getXmlFromBinary(block.getData(), (int)block.getSize());
    ASSERT_NE(xml, nullptr);
    // The unknown element has to survive a restore followed by a save, with its value text still
    // "3".
    auto* future = xml->getChildByAttribute("id", "future");
    ASSERT_NE(future, nullptr);
    EXPECT_EQ(future->getStringAttribute("value"), "3");
}

TEST_F(StateTests, LengthFieldBeyondTheDataParsesWhatIsPresent)
{
    const auto doc = document("TheGrindleVelmora", "<PARAM id=\"p0\" value=\"0.75\"/>");
    // Claims 100000 bytes of text where there are far fewer, so reading must stop at the end of
    // the block, not where the length field points.
    auto block = makeBlock(doc, 100000);
    block.setSize(block.getSize() - 1); // no terminating zero either
    restore(block);
    EXPECT_FLOAT_EQ(values(processor)["p0"], 0.75f);
}

TEST_F(StateTests, BadBlocksChangeNothing)
{
    setNonDefaults();
    const auto before = values(processor);

    std::vector<juce::MemoryBlock> blocks;
    // In order: an empty block, a foreign root tag, a root element that is never closed, and a
    // valid document whose length field says 0.
    blocks.emplace_back();
    blocks.push_back(makeBlock(document("OtherPlugin", "<PARAM id=\"p0\" value=\"0.1\"/>")));
    blocks.push_back(makeBlock("<TheGrindleVelmora><PARAM id=\"p0\" value=\"0.1\"/>"));
    blocks.push_back(
        makeBlock(document("TheGrindleVelmora", "<PARAM id=\"p0\" value=\"0.1\"/>"), 0));
    auto wrongMagic = makeBlock(document("TheGrindleVelmora", "<PARAM id=\"p0\" value=\"0.1\"/>"));
    // Only the first magic byte is spoilt; the rest stays a valid state, so the magic alone must
    // cause the rejection.
    static_cast<char*>(wrongMagic.getData())[0] = 'X';
    blocks.push_back(wrongMagic);
    // A header that announces 5 bytes of text and then ends. The size is passed explicitly because
    // the literal contains zero bytes.
    blocks.emplace_back("VC2!\x05\0\0\0", 8);
    // The fixed seed makes the noise blocks the same on each run, so a failure can be repeated.
    // Their sizes range from 0 to 199 bytes.
    std::mt19937 random(7);
    for (int i = 0; i < 50; ++i)
    {
        juce::MemoryBlock noise((size_t)(random() % 200));
        for (size_t b = 0; b < noise.getSize(); ++b)
            noise[b] = (char)random();
        blocks.push_back(noise);
    }

    for (const auto& block : blocks)
    {
        restore(block);
        ASSERT_EQ(values(processor), before) << "block of " << block.getSize() << " bytes";
    }
}

// Whichever parameter a state leaves out keeps its value; the others take the state's values.
TEST_F(StateTests, EachParameterLeftOutKeepsItsValue)
{
    // Each value differs from the one setNonDefaults() gives, so keeping and restoring cannot be
    // confused.
    const Values restored = {{"pregain", 5.0f}, {"postgain", -4.0f}, {"drywet", 70.0f},
                             {"pbypass", 0.0f}, {"p0", 0.25f},       {"p1", 0.75f},
                             {"p2", 0.5f}};
    for (const auto& [leftOut, unused] : restored)
    {
        // Each round starts afresh, as the previous one has overwritten all parameters but one.
        setNonDefaults();
        const auto before = values(processor);
        juce::String params;
        for (const auto& [id, value] : restored)
            if (id != leftOut)
                params << "<PARAM id=\"" << id << "\" value=\"" << value << "\"/>";
        restore(makeBlock(document("TheGrindleVelmora", params)));

        auto expected = restored;
        // With drywet left out, for example, 33 is expected there and the restored values
        // everywhere else.
        expected[leftOut] = before.at(leftOut);
        EXPECT_EQ(values(processor), expected) << leftOut;
    }
}

// The oversampled drive stage travels with the state; a state that does not name it, as every
// state saved before it existed, plays the default path. Prepared, switching moves the latency.
TEST_F(StateTests, OversamplingTravelsWithTheStateAndOldStatesPlayTheDefault)
{
    processor.prepareToPlay(44100.0, 256);
    EXPECT_EQ(processor.getLatencySamples(), 0);
    const auto root = [](const juce::MemoryBlock& block)
    {
        return juce::AudioProcessor::getXmlFromBinary(block.getData(),
                                                      static_cast<int>(block.getSize()));
    };
    juce::MemoryBlock plainState;
    processor.getStateInformation(plainState);
    ASSERT_NE(root(plainState), nullptr);
    // The default path is saved by writing no attribute at all, so such a state looks like one
    // that does not know the setting.
    EXPECT_FALSE(root(plainState)->hasAttribute("oversampling"));

    processor.setOversampledDrive(true);
    EXPECT_EQ(processor.getLatencySamples(), grindle::FourTimesRate::latency);
    juce::MemoryBlock oversampledState;
    processor.getStateInformation(oversampledState);
    ASSERT_NE(root(oversampledState), nullptr);
    EXPECT_EQ(root(oversampledState)->getStringAttribute("oversampling"), "1");

    TheGrindleAudioProcessor fresh;
    // Restored before it is prepared: the setting must be held until prepareToPlay(), after which
    // the latency shows it.
    fresh.setStateInformation(oversampledState.getData(),
                              static_cast<int>(oversampledState.getSize()));
    EXPECT_TRUE(fresh.isOversampledDrive());
    fresh.prepareToPlay(44100.0, 256);
    EXPECT_EQ(fresh.getLatencySamples(), grindle::FourTimesRate::latency);

    // The drive is still oversampled here, so a root without the attribute must actively switch it
    // off, and the latency must follow at once.
    restore(makeBlock(document("TheGrindleVelmora", "")));
    EXPECT_FALSE(processor.isOversampledDrive());
    EXPECT_EQ(processor.getLatencySamples(), 0);
    // Switched on again so that the processor's own default state has something to turn off.
    restore(oversampledState);
    EXPECT_TRUE(processor.isOversampledDrive());
    restore(plainState);
    EXPECT_FALSE(processor.isOversampledDrive());
}
