// The host's audio thread plays while its message thread moves every control and switches the
// drive stage, as a host and the editor do. Under ThreadSanitizer this shows any access the two
// threads share unguarded.
#include "ProcessorSignals.h"

#include "processor/TheGrindleAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(PlaybackConcurrencyTest, ControlsAndStageSwitchesWhilePlaying)
{
    juce::ScopedJuceInitialiser_GUI juce;
    TheGrindleAudioProcessor processor;
    processor.prepareToPlay(48000.0, 256);
    const auto input = signals::noise(2, 256, 0.5f, 36);

    std::atomic<bool> playing{true};
    std::atomic<int> blocks{0};
    bool finite = true;
    // As the framework's clients call the processor: under its callback lock, silent while
    // suspended.
    std::thread audio(
        [&]
        {
            juce::MidiBuffer midi;
            juce::AudioBuffer<float> buffer(2, 256);
            while (playing.load())
            {
                buffer.makeCopyOf(input, true);
                const juce::ScopedLock lock(processor.getCallbackLock());
                if (processor.isSuspended())
                    continue;
                processor.processBlock(buffer, midi);
                finite = finite && signals::allFinite(buffer);
                ++blocks;
            }
        });

    const char* const ids[] = {"pregain", "postgain", "drywet", "pbypass", "p0", "p1", "p2"};
    for (int round = 0; round < 40; ++round)
    {
        for (const char* id : ids)
            processor.parameters.getParameter(id)->setValueNotifyingHost(
                static_cast<float>((round * 7 + 3) % 11) / 10.0f);
        processor.setOversampledDrive(round % 2 == 0);
        // Lets the audio thread play a few blocks in each stage.
        for (const int before = blocks.load(); blocks.load() < before + 3;)
            std::this_thread::yield();
    }
    playing = false;
    audio.join();

    EXPECT_TRUE(finite);
    // The last switch took effect whole: the host hears the stage's latency.
    processor.setOversampledDrive(false);
    const int baseLatency = processor.getLatencySamples();
    processor.setOversampledDrive(true);
    EXPECT_GT(processor.getLatencySamples(), baseLatency);
}
