#include "RenderThrough.h"

bool renderThrough(juce::AudioPluginInstance& plugin, juce::AudioFormatReader& reader,
                   juce::AudioFormatWriter& writer, int maximumBlockSize,
                   const std::function<int()>& nextBlockSize,
                   const std::function<void(double)>& progress)
{
    // A mono file through a stereo plug-in is read into both channels.
    const auto numChannels =
        juce::jmax(static_cast<int>(reader.numChannels), plugin.getMainBusNumInputChannels());
    const auto length = reader.lengthInSamples;
    const auto latency = static_cast<juce::int64>(plugin.getLatencySamples());
    juce::AudioBuffer<float> block(numChannels, maximumBlockSize);
    juce::MidiBuffer midi;

    // The first `latency` outputs are dropped, and as many samples of silence after the end push
    // the last of the input out.
    for (juce::int64 fed = 0; fed < length + latency;)
    {
        const auto n = static_cast<int>(juce::jmin<juce::int64>(
            juce::jlimit(1, maximumBlockSize, nextBlockSize()), length + latency - fed));
        block.setSize(numChannels, n, false, false, true);
        reader.read(&block, 0, n, fed, true, numChannels > 1);
        plugin.processBlock(block, midi);

        const auto skip = static_cast<int>(juce::jlimit<juce::int64>(0, n, latency - fed));
        if (!writer.writeFromAudioSampleBuffer(block, skip, n - skip))
            return false;
        fed += n;
        progress(static_cast<double>(fed) / static_cast<double>(length + latency));
    }
    return true;
}
