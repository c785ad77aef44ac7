// grindle-render as a user runs it: what it refuses, and what it makes of a file it accepts.

#include "../ProcessorSignals.h"
#include "AudioFiles.h"

#include "StageTiming.h"

#include <gtest/gtest.h>

namespace
{
// Gives each test a directory of its own, and runs the renderer as a separate process so that exit
// code and printed text are tested too.
struct RenderCommandTest : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::TemporaryFile folder;
    juce::File input, output;

    void SetUp() override
    {
        // TemporaryFile only picks an unused path; here it becomes a directory, which has to exist
        // before the tests write into it.
        ASSERT_TRUE(folder.getFile().createDirectory());
        input = folder.getFile().getChildFile("in.wav");
        output = folder.getFile().getChildFile("out.wav");
    }

    // Runs before the members are destroyed. TemporaryFile's own clean-up cannot remove a
    // directory that still holds files, so the contents have to go first.
    void TearDown() override { folder.getFile().deleteRecursively(); }

    // The arguments follow the executable just as a user would type them, so the order of options
    // in a test is the order the parser sees.
    static audiofiles::Run render(const juce::StringArray& args)
    {
        juce::StringArray command{GRINDLE_RENDER};
        command.addArray(args);
        return audiofiles::run(command);
    }
};
} // namespace

TEST_F(RenderCommandTest, RefusesWithOneLineAndWritesNothing)
{
    audiofiles::writeWav(input, signals::noise(2, 4410, 0.3f, 40), 44100.0, 16);
    const auto threeChannels = folder.getFile().getChildFile("three.wav");
    audiofiles::writeWav(threeChannels, signals::noise(3, 4410, 0.3f, 41), 44100.0, 16);
    const auto notAudio = folder.getFile().getChildFile("text.wav");
    ASSERT_TRUE(notAudio.replaceWithText("not audio"));
    const auto link = folder.getFile().getChildFile("link.wav");
    // A second path to the same file, so the check for writing over the input is also tried where
    // the two path strings differ.
    ASSERT_TRUE(input.createSymbolicLink(link, true));
    const auto in = input.getFullPathName();
    const auto out = output.getFullPathName();

    // Each case pairs a command line with a fragment its message must contain, so the rest of the
    // wording may change freely. Apart from the case under test the arguments are valid, as a
    // second mistake could be reported in its place.
    const struct
    {
        juce::StringArray args;
        const char* says;
    } cases[] = {
        {{folder.getFile().getChildFile("missing.wav").getFullPathName(), out}, "no input file"},
        {{notAudio.getFullPathName(), out}, "cannot read"},
        {{threeChannels.getFullPathName(), out}, "only mono and stereo"},
        {{"--gain", "3", in, out}, "unknown option '--gain'"},
        {{"--set", "p9=1", in, out}, "unknown parameter ID 'p9'"},
        {{"--set", "pregain=60", in, out}, "outside its range -48 to 48"},
        {{"--set", "drywet=-1", in, out}, "outside its range 0 to 100"},
        {{"--set", "p0=loud", in, out}, "not a number"},
        {{"--bits", "20", in, out}, "--bits needs 16, 24 or 32"},
        {{"--block", "0", in, out}, "--block needs"},
        {{"--stage", "fast", in, out}, "--stage needs base or four-times, got 'fast'"},
        {{"--stage", "base", "--oversample", in, out}, "two different drive stages"},
        {{"--stage", "four-times", "--stage", "base", in, out}, "two different drive stages"},
        {{in}, "expected an INPUT and an OUTPUT"},
        {{in, in}, "the output path is the input file"},
        {{in, link.getFullPathName()}, "the output path is the input file"},
        {{"--plugin", folder.getFile().getFullPathName(), in, out}, "VST3"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.args.joinIntoString(" "));
        const auto run = render(c.args);
        EXPECT_NE(run.exitCode, 0);
        // Drops the final line ending, so any newline still found below means the message ran over
        // more than one line.
        const auto message = run.output.trimEnd();
        EXPECT_TRUE(message.startsWith("grindle-render: ")) << message;
        EXPECT_FALSE(message.containsChar('\n')) << message;
        EXPECT_TRUE(message.contains(c.says)) << message;
        // Nothing in this test creates the output file, so its existence means a refused command
        // wrote it. The cases share that path, so one that leaves a file behind makes the later
        // ones fail as well.
        EXPECT_FALSE(output.exists());
    }
}

// Run with the bundle built beside it: mono stays mono, the rate and the sample size stay, and an
// all-dry mix gives back the input itself, the latency removed.
TEST_F(RenderCommandTest, AllDryRenderLinesUpWithTheInput)
{
    // Half a second at 48000 Hz, long enough to leave most of the file to compare after the part
    // skipped below.
    const auto in = signals::noise(1, 24000, 0.5f, 42);
    audiofiles::writeWav(input, in, 48000.0, 16);
    const auto run =
        render({"--set", "drywet=0", input.getFullPathName(), output.getFullPathName()});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // The input is read back and not compared from memory, because writing 16 bits has already
    // rounded the noise. Both sides then carry the same rounding and can be compared exactly.
    const auto source = audiofiles::readWav(input);
    const auto rendered = audiofiles::readWav(output);
    EXPECT_EQ(rendered.rate, 48000.0);
    EXPECT_EQ(rendered.bits, 16);
    ASSERT_EQ(rendered.samples.getNumChannels(), 1);
    // The length must match even though the latency is cut off the start, and the loop below
    // relies on it.
    ASSERT_EQ(rendered.samples.getNumSamples(), source.samples.getNumSamples());
    // The mixer fades from all wet to all dry over the first 50 ms.
    for (int i = 2401; i < source.samples.getNumSamples(); ++i)
        ASSERT_EQ(rendered.samples.getSample(0, i), source.samples.getSample(0, i)) << i;
}

// A new instance runs the four-times stage; the line names the stage that ran and the latency cut
// off the start.
TEST_F(RenderCommandTest, SaysWhichStageRanAndTheLatencyItTrimmed)
{
    // Naming the same stage twice is accepted, as in the third case; only options that disagree
    // are refused. The empty options show what a new instance does.
    const struct
    {
        juce::StringArray options;
        double rate;
        bool fourTimes;
        const char* name;
    } cases[] = {
        {{}, 44100.0, true, "four-times drive stage"},
        {{"--oversample"}, 48000.0, true, "four-times drive stage"},
        {{"--stage", "four-times", "--oversample"}, 96000.0, true, "four-times drive stage"},
        {{"--stage", "base"}, 48000.0, false, "base drive stage"},
        {{"--stage", "base"}, 44100.0, false, "base drive stage"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.options.joinIntoString(" "));
        audiofiles::writeWav(input, signals::noise(1, 4800, 0.3f, 43), c.rate, 16);
        // A copy, because the table is const and the two paths must follow the options.
        auto args = c.options;
        args.addArray({input.getFullPathName(), output.getFullPathName()});
        const auto run = render(args);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const int latency = grindle::StageTiming::latency(c.rate, c.fourTimes);
        // For the base stage at 48000 Hz with a latency of 4, 1000 * 4 / 48000 is 0.083, so the
        // text reads "base drive stage, latency 4 samples (0.08 ms)".
        const auto expected = juce::String(c.name) + ", latency " + juce::String(latency) +
                              " samples (" + juce::String(1000.0 * latency / c.rate, 2) + " ms)";
        // Compares the whole output, so a file this short must not print any progress either.
        EXPECT_EQ(run.output.trimEnd(), "grindle-render: " + expected);
    }
}

TEST_F(RenderCommandTest, ShowsProgressOnLongFiles)
{
    // Twelve seconds, or 529200 samples. Silence is enough, since only the printed text is
    // checked.
    juce::AudioBuffer<float> longInput(1, 44100 * 12);
    longInput.clear();
    audiofiles::writeWav(input, longInput, 44100.0, 16);
    const auto run = render({input.getFullPathName(), output.getFullPathName()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Asks for a halfway figure as well as the last one, so a single message at the end would not
    // pass.
    EXPECT_TRUE(run.output.contains("50%")) << run.output;
    EXPECT_TRUE(run.output.contains("100%")) << run.output;
}
