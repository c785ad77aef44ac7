/*
 * Carries audio to and from a separate program through WAV files and runs that program. A test
 * writes its input, runs the command, then reads the result back. A failed write is reported to
 * gtest here, while reading and running return default values that the caller has to check.
 */
#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

// WAV files and child processes for the tests that run the renderer.
namespace audiofiles
{

// The bundle built beside the tests; its binary sits two folders below the bundle's root.
inline juce::File builtBundle()
{
    // The first step up gives the binary's own folder, so the root takes three.
    return juce::File(GRINDLE_BUNDLE_BINARY)
        .getParentDirectory()
        .getParentDirectory()
        .getParentDirectory();
}

inline void writeWav(const juce::File& file, const juce::AudioBuffer<float>& audio, double rate,
                     int bits)
{
    // A JUCE file output stream appends to an existing file, so the old contents must go first.
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        wav.createWriterFor(file.createOutputStream().release(), rate,
                            static_cast<unsigned int>(audio.getNumChannels()), bits, {}, 0));
    ASSERT_NE(writer, nullptr) << file.getFullPathName();
    ASSERT_TRUE(writer->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples()));
}

struct Audio
{
    juce::AudioBuffer<float> samples;
    double rate = 0.0;
    int bits = 0;
};

inline Audio readWav(const juce::File& file)
{
    Audio audio;
    auto stream = file.createInputStream();
    if (stream == nullptr)
        return audio;
    juce::WavAudioFormat wav;
    // Passing true has the stream deleted if no reader can be made; otherwise the reader owns it.
    std::unique_ptr<juce::AudioFormatReader> reader(wav.createReaderFor(stream.release(), true));
    if (reader == nullptr)
        return audio;
    audio.samples.setSize(static_cast<int>(reader->numChannels),
                          static_cast<int>(reader->lengthInSamples));
    reader->read(&audio.samples, 0, audio.samples.getNumSamples(), 0, true, true);
    audio.rate = reader->sampleRate;
    audio.bits = static_cast<int>(reader->bitsPerSample);
    return audio;
}

struct Run
{
    // Stays -1 when the command cannot be started.
    int exitCode = -1;
    juce::String output;
};

inline Run run(const juce::StringArray& command)
{
    juce::ChildProcess child;
    Run result;
    if (!child.start(command))
        return result;
    // Read before waiting, since a child blocked on a full output pipe would never finish. This
    // returns once the output ends, so the 60 second limit covers only what follows.
    result.output = child.readAllProcessOutput();
    child.waitForProcessToFinish(60000);
    result.exitCode = static_cast<int>(child.getExitCode());
    return result;
}

} // namespace audiofiles
