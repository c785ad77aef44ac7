#include "Lv2Plugin.h"

#include "Lv2Ports.h"
#include "processor/TheGrindleAudioProcessor.h"

#include <lv2/atom/atom.h>

#include <ProductIdentity.h>

#include <algorithm>
#include <string>

namespace
{
std::unique_ptr<TheGrindleAudioProcessor> newProcessor()
{
    // The processor learns from this which format it runs in, as from JUCE's own clients.
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_LV2);
    auto processor = std::make_unique<TheGrindleAudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}
} // namespace

Lv2Plugin::Lv2Plugin(double sampleRate, int maximumBlockLength, const LV2_URID_Map* map)
    : audioProcessor(newProcessor()), controls(audioProcessor->parameters)
{
    if (map != nullptr)
    {
        const std::string uri = ProductIdentity::lv2Uri;
        stateKey = map->map(map->handle, (uri + Lv2Uris::stateSuffix).c_str());
        portValuesKey = map->map(map->handle, (uri + Lv2Uris::portValuesSuffix).c_str());
        stringType = map->map(map->handle, LV2_ATOM__String);
        boolType = map->map(map->handle, LV2_ATOM__Bool);
    }
    const int blockLength = maximumBlockLength > 0 ? maximumBlockLength : fallbackBlockLength;
    audioProcessor->enableAllBuses();
    audioProcessor->setRateAndBufferSizeDetails(sampleRate, blockLength);
    audioProcessor->prepareToPlay(sampleRate, blockLength);
}

Lv2Plugin::~Lv2Plugin()
{
    audioProcessor->releaseResources();
}

void Lv2Plugin::connect(std::uint32_t port, void* data)
{
    controls.connect(port, static_cast<const float*>(data));
    switch (port)
    {
    case Lv2Ports::audioIn1:
    case Lv2Ports::audioIn2:
        inputs[port - Lv2Ports::audioIn1] = static_cast<const float*>(data);
        break;
    case Lv2Ports::audioOut1:
    case Lv2Ports::audioOut2:
        outputs[port - Lv2Ports::audioOut1] = static_cast<float*>(data);
        break;
    case Lv2Ports::enabled:
        enabled = static_cast<const float*>(data);
        break;
    case Lv2Ports::latency:
        latency = static_cast<float*>(data);
        break;
    default:
        break;
    }
}

void Lv2Plugin::activate()
{
    audioProcessor->reset();
}

void Lv2Plugin::run(std::uint32_t sampleCount)
{
    controls.readFromHost();
    if (latency != nullptr)
        *latency = static_cast<float>(audioProcessor->getLatencySamples());
    if (outputs[0] == nullptr || outputs[1] == nullptr || inputs[0] == nullptr ||
        inputs[1] == nullptr)
        return;

    // The processor works in place; LV2 lets a host hand the same buffer as input and output.
    for (int channel = 0; channel < 2; ++channel)
        if (inputs[channel] != outputs[channel])
            std::copy_n(inputs[channel], sampleCount, outputs[channel]);
    juce::AudioBuffer<float> buffer(outputs, 2, static_cast<int>(sampleCount));
    // A switch of the drive stage prepares the processor again on another thread, holding this
    // lock with processing suspended: the block meanwhile is silent, as the VST3 client makes it,
    // but never waits.
    const juce::ScopedTryLock preparing(audioProcessor->getCallbackLock());
    if (!preparing.isLocked() || audioProcessor->isSuspended())
    {
        buffer.clear();
        return;
    }
    if (enabled != nullptr && *enabled < 0.5f)
        audioProcessor->processBlockBypassed(buffer, noMidi);
    else
        audioProcessor->processBlock(buffer, noMidi);
}

LV2_State_Status Lv2Plugin::save(LV2_State_Store_Function store, LV2_State_Handle handle)
{
    if (stateKey == 0)
        return LV2_STATE_ERR_NO_FEATURE;
    controls.announceHostChanges();
    juce::MemoryBlock block;
    audioProcessor->getStateInformation(block);
    // As JUCE's client stored it, so that every release reads every other's sessions.
    const auto text = block.toBase64Encoding();
    const auto flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
    const std::int32_t yes = 1;
    if (const auto status = store(handle, portValuesKey, &yes, sizeof yes, boolType, flags);
        status != LV2_STATE_SUCCESS)
        return status;
    return store(handle, stateKey, text.toRawUTF8(), text.getNumBytesAsUTF8() + 1, stringType,
                 flags);
}

LV2_State_Status Lv2Plugin::restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle)
{
    if (stateKey == 0)
        return LV2_STATE_ERR_NO_FEATURE;
    size_t size = 0;
    std::uint32_t type = 0, flags = 0;
    const auto* data = static_cast<const char*>(retrieve(handle, stateKey, &size, &type, &flags));
    if (data == nullptr)
        return LV2_STATE_ERR_NO_PROPERTY;
    if (type != stringType)
        return LV2_STATE_ERR_BAD_TYPE;
    juce::MemoryBlock block;
    if (!block.fromBase64Encoding(
            juce::String::fromUTF8(data, static_cast<int>(strnlen(data, size)))))
        return LV2_STATE_ERR_UNKNOWN;
    audioProcessor->setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    // Sessions saved before the parameters were ports hold their values in the block only: the
    // host's ports then hold defaults, which must not undo it. Later ones have the host's port
    // values as well, which the host may have moved after the block was written.
    if (retrieve(handle, portValuesKey, &size, &type, &flags) == nullptr)
        controls.keepParameterValues();
    return LV2_STATE_SUCCESS;
}
