/*
 * Saves and restores processor states, from blocks the processor wrote, blocks built by hand and
 * one kept in a data file. For a handmade state, document() writes the XML, makeBlock() wraps it
 * in the binary container, restore() hands it to the fixture's processor and values() reads the
 * parameters back; stageIn() reads the drive stage out of a saved block. Many tests first move the
 * processor away from the expected result, since a restore that did nothing would otherwise pass.
 */
#include "../engine/ProcessorSignals.h"

#include "StageTiming.h"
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
    // writeInt puts the low byte first, so the block opens with the bytes 56 43 32 21 in
    // hexadecimal, the text "VC2!".
    out.writeInt(0x21324356);
    out.writeInt(static_cast<int>(lengthField));
    out << xml;
    out.writeByte(0);
    return block;
}

// Gives the true length: UTF-8 bytes, not characters, and without the terminating zero.
juce::MemoryBlock makeBlock(const juce::String& xml)
{
    return makeBlock(xml, static_cast<juce::uint32>(xml.getNumBytesAsUTF8()));
}

// The stage a state block names, or nothing.
juce::String stageIn(const juce::MemoryBlock& block)
{
    const auto xml =
        juce::AudioProcessor::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
    if (xml == nullptr)
        return "unreadable";
    // getStringAttribute returns the first match, so a second copy would go unnoticed unless the
    // names are counted. A single copy, or none, falls through to the plain lookup, which gives an
    // empty string when the attribute is absent.
    int copies = 0;
    for (int i = 0; i < xml->getNumAttributes(); ++i)
        copies += xml->getAttributeName(i) == "oversampling";
    if (copies > 1)
        return juce::String(copies) + " copies";
    return xml->getStringAttribute("oversampling");
}

// The attributes are joined straight to the tag name, so a non-empty text must start with a space.
// The default text names no stage, so a state built with it plays the base path.
juce::String document(const juce::String& tag, const juce::String& params,
                      const juce::String& attributes = " plugin_version=\"1\"")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <" + tag + attributes + ">" + params + "</" +
           tag + ">";
}

// The initialiser stands before the processor because members are destroyed in reverse order, and
// the processor must go first.
struct StateTest : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI juce;
    TheGrindleAudioProcessor processor;

    // Plain values by id, taken from the processor passed in, so that a second instance can be
    // compared with the fixture's own.
    Values values(TheGrindleAudioProcessor& p)
    {
        Values v;
        for (auto* param : p.getParameters())
            if (auto* flexy = dynamic_cast<FlexyParameter*>(param))
                v[flexy->getParameterID()] = flexy->value.load();
        return v;
    }

    // The host call takes a value from 0 to 1, so the plain one is converted first: postgain 7.25
    // on -48 to 48 becomes 55.25 / 96, about 0.5755.
    void setPlain(const char* id, float plain)
    {
        auto* p = processor.parameters.getParameter(id);
        p->setValueNotifyingHost(p->convertTo0to1(plain));
    }

    void restore(const juce::MemoryBlock& block)
    {
        processor.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    }

    // Each value differs from its default, so a parameter that was reset or never restored shows
    // up. All lie on the hundredths grid, so snapping leaves them as they are.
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

TEST_F(StateTest, DefaultStateDocument)
{
    juce::MemoryBlock block;
    processor.getStateInformation(block);
    // Nine bytes are the container alone: four of magic, four of length and the closing zero.
    ASSERT_GT(block.getSize(), 9u);
    const auto* bytes = static_cast<const unsigned char*>(block.getData());
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(bytes), 0x21324356u);
    // The length field counts the text only, which is the block less those nine bytes.
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(bytes + 4), block.getSize() - 9);
    EXPECT_EQ(bytes[block.getSize() - 1], 0);

    const juce::String text(juce::CharPointer_UTF8(reinterpret_cast<const char*>(bytes + 8)));
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <TheGrindleVelmora"));
    EXPECT_FALSE(text.containsChar('\n'));

    // Parsed from the raw text behind the header, so this check does not lean on JUCE's own reader
    // of the container.
    const auto xml = juce::parseXML(text);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getStringAttribute("plugin_version"), "1");
    EXPECT_EQ(xml->getStringAttribute("oversampling"), "1");
    Values saved;
    for (auto* param : xml->getChildWithTagNameIterator("PARAM"))
        saved[param->getStringAttribute("id")] = (float)param->getDoubleAttribute("value");
    // Whole maps are compared, so a missing or an additional PARAM fails as well as a wrong value.
    EXPECT_EQ(saved, defaults);
}

TEST_F(StateTest, RoundTripIntoFreshInstanceIsExact)
{
    setNonDefaults();
    // A new instance starts with the four-times stage, so only the other one shows that the stage
    // was carried over.
    processor.setOversampledDrive(false);
    juce::MemoryBlock block;
    processor.getStateInformation(block);

    TheGrindleAudioProcessor fresh;
    fresh.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    EXPECT_EQ(values(fresh), values(processor));
    EXPECT_FALSE(fresh.isOversampledDrive());
    // Guards the comparison above: two instances still at their defaults would be equal too.
    EXPECT_NE(values(fresh), defaults);
}

TEST_F(StateTest, AcceptedVariants)
{
    const juce::String params =
        "<PARAM id=\"p0\" value=\"0.25\"/><PARAM id=\"drywet\" value=\"40\"/>";
    // The tag may differ in case, and the version may be unknown or absent; none of this stops the
    // values from being taken.
    const juce::String variants[] = {
        document("TheGrindleVelmora", params),
        document("thegrindlevelmora", params),
        document("TheGrindleVelmora", params, " plugin_version=\"2\""),
        document("TheGrindleVelmora", params, ""),
    };
    for (const auto& doc : variants)
    {
        // Moved away before each document, or the values left by the previous one would pass for
        // this one's.
        setPlain("p0", 0.9f);
        setPlain("drywet", 90.0f);
        restore(makeBlock(doc));
        EXPECT_FLOAT_EQ(values(processor)["p0"], 0.25f) << doc;
        EXPECT_FLOAT_EQ(values(processor)["drywet"], 40.0f) << doc;
    }
}

TEST_F(StateTest, ValuesAreClampedSnappedOrDefaulted)
{
    setNonDefaults();
    // 200 and -99 stop at the ends of the range, and 0.3349 snaps to 0.33. A PARAM without a value
    // resets p2 to its default of 1, while a parameter with no PARAM at all keeps what it had.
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

TEST_F(StateTest, UnknownParamIsKeptAndWrittenAgain)
{
    restore(makeBlock(document("TheGrindleVelmora", "<PARAM id=\"p0\" value=\"0.1\"/>"
                                                    "<PARAM id=\"future\" value=\"3\"/>")));
    EXPECT_FLOAT_EQ(values(processor)["p0"], 0.1f);
    juce::MemoryBlock block;
    processor.getStateInformation(block);
    const auto xml = juce::AudioProcessor::getXmlFromBinary(block.getData(), (int)block.getSize());
    ASSERT_NE(xml, nullptr);
    // The element belongs to no parameter, yet it must survive the restore and the next save with
    // its text unchanged.
    auto* future = xml->getChildByAttribute("id", "future");
    ASSERT_NE(future, nullptr);
    EXPECT_EQ(future->getStringAttribute("value"), "3");
}

TEST_F(StateTest, LengthFieldBeyondTheDataParsesWhatIsPresent)
{
    const auto doc = document("TheGrindleVelmora", "<PARAM id=\"p0\" value=\"0.75\"/>");
    // The field claims 100000 bytes, far more than follow. The reader has to stop at the end of
    // the data, and with the zero cut off as well nothing else marks that end.
    auto block = makeBlock(doc, 100000);
    block.setSize(block.getSize() - 1); // no terminating zero either
    restore(block);
    EXPECT_FLOAT_EQ(values(processor)["p0"], 0.75f);
}

TEST_F(StateTest, BadBlocksChangeNothing)
{
    setNonDefaults();
    const auto before = values(processor);

    std::vector<juce::MemoryBlock> blocks;
    // An empty block, with no bytes at all.
    blocks.emplace_back();
    blocks.push_back(makeBlock(document("OtherPlugin", "<PARAM id=\"p0\" value=\"0.1\"/>")));
    // The root element is never closed.
    blocks.push_back(makeBlock("<TheGrindleVelmora><PARAM id=\"p0\" value=\"0.1\"/>"));
    // The document is good, but the length field says 0, so there is no text to read.
    blocks.push_back(
        makeBlock(document("TheGrindleVelmora", "<PARAM id=\"p0\" value=\"0.1\"/>"), 0));
    auto wrongMagic = makeBlock(document("TheGrindleVelmora", "<PARAM id=\"p0\" value=\"0.1\"/>"));
    static_cast<char*>(wrongMagic.getData())[0] = 'X';
    blocks.push_back(wrongMagic);
    // Only the eight header bytes, claiming five bytes of text that do not follow.
    blocks.emplace_back("VC2!\x05\0\0\0", 8);
    // A fixed seed gives the same noise on each run, so a failure can be repeated. Blocks are 0 to
    // 199 bytes long.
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
        // Checked after each block and fatal, so the message gives the size of the block that
        // changed something.
        ASSERT_EQ(values(processor), before) << "block of " << block.getSize() << " bytes";
    }
}

// Whichever parameter a state leaves out keeps its value; the others take the state's values.
TEST_F(StateTest, EachParameterLeftOutKeepsItsValue)
{
    // Each value differs from the one setNonDefaults() gives the same parameter, so kept and
    // restored values cannot be confused. They are also exact in binary, which lets the maps be
    // compared without a tolerance.
    const Values restored = {{"pregain", 5.0f}, {"postgain", -4.0f}, {"drywet", 70.0f},
                             {"pbypass", 0.0f}, {"p0", 0.25f},       {"p1", 0.75f},
                             {"p2", 0.5f}};
    for (const auto& [leftOut, unused] : restored)
    {
        setNonDefaults();
        const auto before = values(processor);
        juce::String params;
        for (const auto& [id, value] : restored)
            if (id != leftOut)
                params << "<PARAM id=\"" << id << "\" value=\"" << value << "\"/>";
        restore(makeBlock(document("TheGrindleVelmora", params)));

        // The expected result is the restored set with one entry put back to its value from
        // before.
        auto expected = restored;
        expected[leftOut] = before.at(leftOut);
        EXPECT_EQ(values(processor), expected) << leftOut;
    }
}

// Every state names its stage, a new instance's the four-times stage; a state without the name,
// as every state saved before it existed, plays the base path it was made with. Prepared,
// switching moves the latency.
TEST_F(StateTest, TheStageTravelsWithTheStateAndOldStatesPlayTheBasePath)
{
    processor.prepareToPlay(44100.0, 256);
    EXPECT_TRUE(processor.isOversampledDrive());
    EXPECT_EQ(processor.getLatencySamples(), grindle::StageTiming::latency(44100.0, true));
    juce::MemoryBlock fourTimesState;
    processor.getStateInformation(fourTimesState);
    EXPECT_EQ(stageIn(fourTimesState), "1");

    processor.setOversampledDrive(false);
    EXPECT_EQ(processor.getLatencySamples(), 0);
    juce::MemoryBlock baseState;
    processor.getStateInformation(baseState);
    EXPECT_EQ(stageIn(baseState), "0");

    TheGrindleAudioProcessor fresh;
    fresh.setStateInformation(baseState.getData(), static_cast<int>(baseState.getSize()));
    EXPECT_FALSE(fresh.isOversampledDrive());

    // Puts the four-times stage back first, so the state without a name has something to switch
    // off.
    restore(fourTimesState);
    EXPECT_TRUE(processor.isOversampledDrive());
    restore(makeBlock(document("TheGrindleVelmora", "")));
    EXPECT_FALSE(processor.isOversampledDrive());
    EXPECT_EQ(processor.getLatencySamples(), 0);
}

// Only the two texts this plug-in writes name a stage; any other reads as no name at all, the
// base path. Of a repeated attribute the document's first copy counts, as the XML reader takes
// it. Whatever came in, the next state names the stage that plays, once, and switching away from
// a restored stage is what the next state says.
TEST_F(StateTest, TheStageIsReadStrictlyAndWrittenOnce)
{
    // Several of the refused texts would be 1 to a lenient number reader: "1.9" cut to a whole
    // number, "01", " 1", and 4294967297, which is 2 to the power 32 plus 1 and leaves 1 in 32
    // bits.
    const struct
    {
        const char* attributes;
        bool fourTimes;
    } cases[] = {
        {"", false},
        {" oversampling=\"1\"", true},
        {" oversampling=\"0\"", false},
        {" oversampling=\"1.9\"", false},
        {" oversampling=\"01\"", false},
        {" oversampling=\"4294967297\"", false},
        {" oversampling=\" 1\"", false},
        {" oversampling=\"true\"", false},
        {" oversampling=\"\"", false},
        {" oversampling=\"0\" oversampling=\"1\"", false},
        {" oversampling=\"1\" oversampling=\"0\"", true},
        {" oversampling=\"1\" oversampling=\"1\" oversampling=\"0\"", true},
    };
    processor.prepareToPlay(48000.0, 256);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        // Starts from the opposite stage, so the restore itself has to bring about the expected
        // one.
        processor.setOversampledDrive(!c.fourTimes);
        restore(makeBlock(document("TheGrindleVelmora", "<PARAM id=\"p0\" value=\"0.25\"/>",
                                   juce::String(" plugin_version=\"1\"") + c.attributes)));
        ASSERT_FLOAT_EQ(values(processor)["p0"], 0.25f);
        EXPECT_EQ(processor.isOversampledDrive(), c.fourTimes);
        // The latency must follow the stage at once, without another prepareToPlay.
        EXPECT_EQ(processor.getLatencySamples(),
                  grindle::StageTiming::latency(48000.0, c.fourTimes));
        // The stage is the processor's, not a parameter's: nothing of it stays in the tree.
        EXPECT_FALSE(processor.parameters.state.hasProperty("oversampling"));
        juce::MemoryBlock saved;
        processor.getStateInformation(saved);
        EXPECT_EQ(stageIn(saved), c.fourTimes ? "1" : "0");

        // Now the switch is made by hand after the restore: the save has to follow the processor,
        // not repeat what the restored document said.
        processor.setOversampledDrive(!c.fourTimes);
        processor.getStateInformation(saved);
        EXPECT_EQ(stageIn(saved), c.fourTimes ? "0" : "1");
        // Reads the written text back in a new instance, which starts with the four-times stage.
        TheGrindleAudioProcessor reopened;
        reopened.setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
        EXPECT_EQ(reopened.isOversampledDrive(), !c.fourTimes);
    }
}

// A state saved before the stage had a name (tests/data/processor): it plays the base path, bit
// for bit as it did then, at a rate played directly and at one converted.
TEST_F(StateTest, AStateSavedBeforeTheStageHadANamePlaysTheBasePathAsThen)
{
    const juce::File data(GRINDLE_PROCESSOR_DATA);
    juce::MemoryBlock state, rendered;
    ASSERT_TRUE(data.getChildFile("state_before_stages.bin").loadFileAsData(state));
    ASSERT_TRUE(data.getChildFile("state_before_stages_render.f32").loadFileAsData(rendered));
    // Confirms that the file really names no stage. A block that cannot be read fails here too,
    // since stageIn() then returns "unreadable".
    ASSERT_FALSE(stageIn(state).isNotEmpty());
    const int length = 1024;
    // Two rates, two channels and 1024 samples of four bytes each: 16384 bytes.
    ASSERT_EQ(rendered.getSize(), 2 * 2 * length * sizeof(float));
    // One stream serves the whole test and is read strictly forward. The file holds the rates in
    // the order of the loop below, each with its first channel whole and then its second, so the
    // loops must keep this nesting.
    juce::MemoryInputStream then(rendered, false);
    for (const double rate : {44100.0, 48000.0})
    {
        SCOPED_TRACE(rate);
        TheGrindleAudioProcessor old;
        old.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
        EXPECT_FALSE(old.isOversampledDrive());
        old.prepareToPlay(rate, 256);
        // The recording answers this very noise, so changing its length, level or seed means that
        // the file no longer matches.
        const auto output = signals::renderInBlocks(old, signals::noise(2, length, 0.5f, 51), 256);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < length; ++i)
            {
                const float expected = then.readFloat();
                // Exact equality, since the base path has to give the same bits. The assertion
                // also ends the test at the first differing sample.
                ASSERT_EQ(output.getSample(channel, i), expected) << channel << " " << i;
            }
    }
}

// The editor's size travels beside the parameters: it disturbs no parameter, a state without it
// (every state saved before it existed) opens the editor at 100 %, and whatever a state claims
// becomes a size the editor can take.
TEST_F(StateTest, EditorSizeTravelsBesideTheParameters)
{
    struct Case
    {
        const char* element;
        float size;
    };
    // Sizes run from 100 to 250: 40 rises to 100 and 1e9 falls to 250. Text that is no number,
    // "nan" included, gives 100, as does a missing size or element.
    const Case cases[] = {
        {"<EDITOR size=\"200\"/>", 200.0f},
        {"<EDITOR size=\"137.5\"/>", 137.5f},
        {"", 100.0f},
        {"<EDITOR/>", 100.0f},
        {"<EDITOR size=\"40\"/>", 100.0f},
        {"<EDITOR size=\"1e9\"/>", 250.0f},
        {"<EDITOR size=\"nan\"/>", 100.0f},
        {"<EDITOR size=\"big\"/>", 100.0f},
        {"<EDITOR size=\"120\"/><EDITOR size=\"240\"/>", 120.0f}, // the first counts
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.element);
        // 180 is the result of none of the cases, so a size left standing would be noticed. A
        // state without the element thus resets the size, whereas a parameter that is left out
        // keeps its value.
        processor.setEditorSize(180.0f);
        restore(makeBlock(document("TheGrindleVelmora",
                                   juce::String(c.element) + "<PARAM id=\"p0\" value=\"0.25\"/>")));
        EXPECT_FLOAT_EQ(processor.getEditorSize(), c.size);
        // Only p0 is in the document; the others must still be at their defaults, whatever the
        // size element held.
        auto expected = defaults;
        expected["p0"] = 0.25f;
        EXPECT_EQ(values(processor), expected);

        // Written back once, outside the parameters, and only when not at the design size.
        juce::MemoryBlock block;
        processor.getStateInformation(block);
        const auto xml = juce::AudioProcessor::getXmlFromBinary(block.getData(),
                                                                static_cast<int>(block.getSize()));
        ASSERT_NE(xml, nullptr);
        // Seven PARAM elements, and an EDITOR as the eighth when the size is not 100. With 137.5
        // there are eight; with 40, which became 100, there are seven.
        EXPECT_EQ(xml->getNumChildElements(), c.size == 100.0f ? 7 : 8);
        if (c.size != 100.0f)
        {
            EXPECT_FLOAT_EQ((float)xml->getChildByName("EDITOR")->getDoubleAttribute("size"),
                            c.size);
        }
        // Moves the parameters away again, so the block just saved has to bring them back itself.
        setNonDefaults();
        processor.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
        EXPECT_EQ(values(processor), expected);
        EXPECT_FLOAT_EQ(processor.getEditorSize(), c.size);
    }
}
