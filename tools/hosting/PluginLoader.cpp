#include "PluginLoader.h"

std::unique_ptr<juce::AudioPluginInstance>
PluginLoader::load(const juce::File& bundle, double sampleRate, int blockSize, juce::String& error)
{
    error.clear();
    if (!bundle.exists())
    {
        error = "No VST3 bundle at " + bundle.getFullPathName();
        return nullptr;
    }

    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, bundle.getFullPathName());
    if (types.isEmpty())
    {
        error = bundle.getFullPathName() +
                " could not be loaded as a VST3 module, or its factory lists no audio effect";
        return nullptr;
    }

    juce::String reason;
    auto instance = format.createInstanceFromDescription(*types[0], sampleRate, blockSize, reason);
    if (instance == nullptr)
        error = "Could not create \"" + types[0]->name + "\" from " + bundle.getFullPathName() +
                (reason.isEmpty() ? juce::String() : ": " + reason);
    return instance;
}
