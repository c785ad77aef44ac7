/*
 * Two separate lilv worlds answer two questions. The first loads just the given bundle and yields
 * the URI of its one plug-in; the second loads the host's search path and shows which bundle that
 * URI leads to there. If that is another folder, the URI is refused.
 */
#include "Lv2Bundle.h"

#include <lilv/lilv.h>

#include <filesystem>
#include <memory>

namespace
{
struct FreeWorld
{
    void operator()(LilvWorld* world) const { lilv_world_free(world); }
};
struct FreeNode
{
    void operator()(LilvNode* node) const { lilv_node_free(node); }
};
using World = std::unique_ptr<LilvWorld, FreeWorld>;
using Node = std::unique_ptr<LilvNode, FreeNode>;

juce::File fileOf(const LilvNode* uri)
{
    // lilv allocates the path, so lilv_free has to release it once the text is copied.
    char* path = lilv_file_uri_parse(lilv_node_as_uri(uri), nullptr);
    const juce::File file(juce::String::fromUTF8(path));
    lilv_free(path);
    return file;
}

// A link to the bundle, as a host's search path may hold, is the bundle itself.
bool sameFolder(const juce::File& a, const juce::File& b)
{
    // A failed comparison, as with a missing folder, sets the code instead of throwing and counts
    // as different.
    std::error_code error;
    return std::filesystem::equivalent(a.getFullPathName().toStdString(),
                                       b.getFullPathName().toStdString(), error);
}
} // namespace

juce::String lv2PluginUri(const juce::File& bundle, const juce::FileSearchPath& hostPaths,
                          juce::String& error)
{
    const World own(lilv_world_new());
    // A bundle URI must end in a slash, or relative names would resolve against the parent folder.
    const Node bundleUri(
        lilv_new_file_uri(own.get(), nullptr,
                          juce::File::addTrailingSeparator(bundle.getFullPathName()).toRawUTF8()));
    lilv_world_load_bundle(own.get(), bundleUri.get());
    const auto* plugins = lilv_world_get_all_plugins(own.get());
    if (lilv_plugins_size(plugins) != 1)
    {
        error = bundle.getFullPathName() + " holds " + juce::String(lilv_plugins_size(plugins)) +
                " LV2 plug-ins instead of one";
        return {};
    }
    const auto* plugin = lilv_plugins_get(plugins, lilv_plugins_begin(plugins));
    const auto uri = juce::String::fromUTF8(lilv_node_as_uri(lilv_plugin_get_uri(plugin)));

    const World host(lilv_world_new());
    const Node path(lilv_new_string(host.get(), hostPaths.toStringWithSeparator(":").toRawUTF8()));
    // Has to come before load_all, which reads the path.
    lilv_world_set_option(host.get(), LILV_OPTION_LV2_PATH, path.get());
    lilv_world_load_all(host.get());
    const Node uriNode(lilv_new_uri(host.get(), uri.toRawUTF8()));
    // A URI not found on the search path is no conflict, so a bundle that is not installed passes.
    if (const auto* installed =
            lilv_plugins_get_by_uri(lilv_world_get_all_plugins(host.get()), uriNode.get()))
        if (const auto other = fileOf(lilv_plugin_get_bundle_uri(installed));
            !sameFolder(other, bundle))
        {
            error = other.getFullPathName() + " has the same URI <" + uri +
                    "> and would be loaded instead of " + bundle.getFullPathName();
            return {};
        }
    return uri;
}
