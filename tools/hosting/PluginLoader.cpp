#include "PluginLoader.h"

namespace
{
// JUCE's VST3 hosting on Windows opens the module inside a bundle, not the bundle's folder.
juce::String modulePath(const juce::File& bundle)
{
#if JUCE_WINDOWS
    if (bundle.isDirectory())
        return bundle.getChildFile("Contents/x86_64-win/" + bundle.getFileName()).getFullPathName();
#endif
    return bundle.getFullPathName();
}
} // namespace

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
    format.findAllTypesForFile(types, modulePath(bundle));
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
