#include "RenderCommand.h"

#include "HostedParameter.h"
#include "PluginLoader.h"
#include "PluginState.h"
#include "ProductIdentity.h"
#include "RenderThrough.h"
#include "processor/StateFormat.h"

#include <iostream>

int reportFailure(const juce::String& message)
{
    std::cerr << "grindle-render: " << message << std::endl;
    return 1;
}

namespace
{
juce::File defaultPlugin()
{
    return juce::File::getSpecialLocation(juce::File::currentExecutableFile)
        .getSiblingFile("VST3")
        .getChildFile(juce::String(ProductIdentity::name) + ".vst3");
}

bool sameFile(const juce::File& a, const juce::File& b)
{
    return a == b || (a.exists() && b.exists() && a.getLinkedTarget() == b.getLinkedTarget());
}

// The requested sample size, or the input's where the output format can write it.
int chooseBits(const RenderOptions& options, const juce::AudioFormatReader& reader,
               juce::AudioFormat& format)
{
    const auto possible = format.getPossibleBitDepths();
    if (options.bits != 0)
        return possible.contains(options.bits) ? options.bits : 0;
    for (const int bits : {static_cast<int>(reader.bitsPerSample), 24, 16})
        if (possible.contains(bits))
            return bits;
    return 0;
}

// Long files report how far they are, in steps of ten percent.
std::function<void(double)> progressReporter(const juce::AudioFormatReader& reader)
{
    if (static_cast<double>(reader.lengthInSamples) < 10.0 * reader.sampleRate)
        return [](double) {};
    return [shown = 0](double fraction) mutable
    {
        const int percent = static_cast<int>(fraction * 10.0) * 10;
        if (percent == shown)
            return;
        shown = percent;
        std::cerr << "\rgrindle-render: " << percent << "%" << (percent == 100 ? "\n" : "")
                  << std::flush;
    };
}

std::unique_ptr<juce::XmlElement> stateOf(juce::AudioPluginInstance& plugin)
{
    const auto block = pluginState(plugin);
    auto xml =
        juce::AudioProcessor::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
    if (xml == nullptr || !xml->hasTagName(StateFormat::treeType))
        return nullptr;
    return xml;
}

// The choice lives in the plug-in's saved state, as a host would keep it.
bool setStage(juce::AudioPluginInstance& plugin, bool fourTimes)
{
    auto xml = stateOf(plugin);
    if (xml == nullptr)
        return false;
    xml->setAttribute(StateFormat::oversamplingAttribute, fourTimes ? 1 : 0);
    juce::MemoryBlock changed;
    juce::AudioProcessor::copyXmlToBinary(*xml, changed);
    return restorePluginState(plugin, changed);
}

// What the plug-in says it runs, and the latency the render takes off the start.
juce::String describeStage(juce::AudioPluginInstance& plugin, double rate)
{
    const auto xml = stateOf(plugin);
    const auto stage = xml == nullptr ? juce::String()
                                      : xml->getStringAttribute(StateFormat::oversamplingAttribute);
    const char* name = stage == "1" ? "four-times drive stage"
                                    : (stage == "0" ? "base drive stage" : "drive stage unnamed");
    const int latency = plugin.getLatencySamples();
    return juce::String(name) + ", latency " + juce::String(latency) + " samples (" +
           juce::String(1000.0 * latency / rate, 2) + " ms)";
}

} // namespace

int renderFile(const RenderOptions& options, const std::function<int()>& nextBlockSize)
{
    if (!options.input.existsAsFile())
        return reportFailure("no input file " + options.input.getFullPathName());
    if (sameFile(options.input, options.output))
        return reportFailure("the output path is the input file " +
                             options.input.getFullPathName());

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(options.input));
    if (reader == nullptr)
        return reportFailure("cannot read " + options.input.getFullPathName() + " as audio");
    const auto numChannels = static_cast<int>(reader->numChannels);
    if (numChannels < 1 || numChannels > 2)
        return reportFailure(options.input.getFullPathName() + " has " + juce::String(numChannels) +
                             " channels; only mono and stereo are supported");

    auto* format = formats.findFormatForFileExtension(options.output.getFileExtension());
    if (format == nullptr)
        return reportFailure("unknown output file type '" + options.output.getFileExtension() +
                             "'");
    const int bits = chooseBits(options, *reader, *format);
    if (bits == 0)
        return reportFailure(format->getFormatName() + " cannot hold " +
                             juce::String(options.bits) + "-bit samples");

    PluginLoader loader;
    juce::String error;
    const auto plugin =
        loader.load(options.plugin == juce::File() ? defaultPlugin() : options.plugin,
                    reader->sampleRate, options.blockSize, error);
    if (plugin == nullptr)
        return reportFailure(error);
    const auto channels = juce::AudioChannelSet::canonicalChannelSet(numChannels);
    // A plug-in that offers only stereo (as an LV2 does) runs a mono track as DAWs run it: the
    // track in both inputs, the left output kept; the pedal treats its channels alike.
    const auto stereo = juce::AudioChannelSet::stereo();
    if (!plugin->setBusesLayout({{channels}, {channels}}) &&
        !(numChannels == 1 && plugin->setBusesLayout({{stereo}, {stereo}})))
        return reportFailure("the plug-in cannot process " + juce::String(numChannels) +
                             " channels");
    const auto setAll = [&]() -> juce::String
    {
        for (const auto& setting : options.settings)
            if (auto refused = setHostedParameter(*plugin, setting.id, setting.value);
                refused.isNotEmpty())
                return refused;
        return {};
    };
    // Set before preparing a VST3, so that it starts at these values rather than ramping to them.
    // JUCE's LV2 hosting makes a new instance at every preparation and gives it the ports' values
    // of the old one, which values set since its last block have not reached: an LV2 gets them
    // after preparing, and reads them before its first block all the same.
    const bool lv2 = plugin->getPluginDescription().pluginFormatName == "LV2";
    if (const auto refused = lv2 ? juce::String() : setAll(); refused.isNotEmpty())
        return reportFailure(refused);
    if (options.stage != RenderOptions::Stage::asNew &&
        !setStage(*plugin, options.stage == RenderOptions::Stage::fourTimes))
        return reportFailure("the plug-in's state has no place for the drive stage");
    // JUCE's VST3 hosting asks for the latency before it activates the plug-in, which knows its
    // latency only once active; a second activation, as a DAW's restart, picks it up. An LV2
    // plug-in reports its latency only while it runs: a run of no samples, as LV2 hosts do.
    plugin->prepareToPlay(reader->sampleRate, options.blockSize);
    if (lv2)
    {
        juce::AudioBuffer<float> noSamples(plugin->getTotalNumInputChannels(), 0);
        juce::MidiBuffer noMidi;
        plugin->processBlock(noSamples, noMidi);
    }
    plugin->releaseResources();
    plugin->prepareToPlay(reader->sampleRate, options.blockSize);
    if (const auto refused = lv2 ? setAll() : juce::String(); refused.isNotEmpty())
        return reportFailure(refused);
    std::cout << "grindle-render: " << describeStage(*plugin, reader->sampleRate) << std::endl;

    // Written beside the target and moved over it at the end: a failed render destroys nothing.
    juce::TemporaryFile temporary(options.output);
    auto stream = temporary.getFile().createOutputStream();
    std::unique_ptr<juce::AudioFormatWriter> writer;
    if (stream != nullptr)
        writer.reset(format->createWriterFor(stream.get(), reader->sampleRate,
                                             static_cast<unsigned int>(numChannels), bits, {}, 0));
    if (writer == nullptr)
        return reportFailure("cannot write " + options.output.getFullPathName() + " as " +
                             format->getFormatName() + " at " + juce::String(reader->sampleRate) +
                             " Hz");
    stream.release(); // the writer owns it now

    const bool written = renderThrough(*plugin, *reader, *writer, options.blockSize, nextBlockSize,
                                       progressReporter(*reader));
    plugin->releaseResources();
    writer.reset();
    if (!written || !temporary.overwriteTargetFileWithTemporary())
        return reportFailure("cannot write " + options.output.getFullPathName());
    return 0;
}
