/*
 * The file extension picks the format: lv2 goes to the LV2 hosting, anything else to VST3. Each
 * branch settles what identifies the plug-in, a URI or a module path, and one shared path then
 * asks the format for its descriptions and creates an instance from the first. The format objects
 * are members of the loader, so later loads reuse them.
 */
#include "PluginLoader.h"

#if JUCE_PLUGINHOST_LV2
#include "Lv2Bundle.h"
#endif

namespace
{
// JUCE's VST3 hosting on Windows opens the module inside a bundle, not the bundle's folder.
juce::String modulePath(const juce::File& bundle)
{
#if JUCE_WINDOWS
    // The folder Foo.vst3 gives Foo.vst3/Contents/x86_64-win/Foo.vst3; a bundle that is a plain
    // file keeps its own path.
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
    const bool isLv2 = bundle.hasFileExtension("lv2");
    if (!bundle.exists())
    {
        error = juce::String("No ") + (isLv2 ? "LV2" : "VST3") + " bundle at " +
                bundle.getFullPathName();
        return nullptr;
    }

    juce::AudioPluginFormat* format = &vst3;
    auto identifier = modulePath(bundle);
    if (isLv2)
    {
#if JUCE_PLUGINHOST_LV2
        if (lv2 == nullptr)
            lv2 = std::make_unique<juce::LV2PluginFormat>();
        // Comes before the search below, so that a bundle hidden by another with the same URI is
        // refused instead of the other one being loaded in silence.
        identifier = lv2PluginUri(bundle, lv2->getDefaultLocationsToSearch(), error);
        if (identifier.isEmpty())
            return nullptr;
        // JUCE's LV2 hosting finds a plug-in by URI among the bundles it has read.
        lv2->searchPathsForPlugins(
            juce::FileSearchPath(bundle.getParentDirectory().getFullPathName()), false, false);
        format = lv2.get();
#else
        error = "This build hosts no LV2 plug-ins: " + bundle.getFullPathName();
        return nullptr;
#endif
    }

    juce::OwnedArray<juce::PluginDescription> types;
    format->findAllTypesForFile(types, identifier);
    if (types.isEmpty())
    {
        error = bundle.getFullPathName() + " could not be loaded as a " + format->getName() +
                " module, or it lists no audio effect";
        return nullptr;
    }

    juce::String reason;
    auto instance = format->createInstanceFromDescription(*types[0], sampleRate, blockSize, reason);
    if (instance == nullptr)
        error = "Could not create \"" + types[0]->name + "\" from " + bundle.getFullPathName() +
                (reason.isEmpty() ? juce::String() : ": " + reason);
    return instance;
}
