// The LV2 plug-in's descriptor: what hosts find in the library by lv2_descriptor.

#include "Lv2Features.h"
#include "Lv2Instance.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <ProductIdentity.h>

#include <algorithm>
#include <cstring>

namespace
{
// The longest block the host announces, or 0 when it names none.
int maximumBlockLength(const LV2_Feature* const* features, const LV2_URID_Map* map)
{
    // The options are an array that ends at an entry with key 0, so the loop below needs no count.
    const auto* options =
        static_cast<const LV2_Options_Option*>(lv2FeatureData(features, LV2_OPTIONS__options));
    if (options == nullptr || map == nullptr)
        return 0;
    const LV2_URID intType = map->map(map->handle, LV2_ATOM__Int);
    // The larger of the two lengths wins: a maximum of 1024 and a nominal 256 give 1024. Starting
    // at 0 also drops negative values.
    int found = 0;
    for (const char* key : {LV2_BUF_SIZE__maxBlockLength, LV2_BUF_SIZE__nominalBlockLength})
    {
        const LV2_URID urid = map->map(map->handle, key);
        for (auto* option = options; option->key != 0; ++option)
            if (option->key == urid && option->type == intType && option->size == sizeof(int32_t))
                found = std::max(found, *static_cast<const int32_t*>(option->value));
    }
    return found;
}

Lv2Plugin& pluginOf(LV2_Handle handle)
{
    // Valid only for handles that instantiate made, since the cast checks nothing.
    return static_cast<Lv2Instance*>(handle)->plugin;
}

LV2_Handle instantiate(const LV2_Descriptor*, double sampleRate, const char*,
                       const LV2_Feature* const* features)
{
    // A null map is allowed: the length is then 0, which makes the plug-in prepare for its
    // fallback length, and save and restore report a missing feature.
    const auto* map = static_cast<const LV2_URID_Map*>(lv2FeatureData(features, LV2_URID__map));
    return new Lv2Instance(sampleRate, maximumBlockLength(features, map), map);
}

const LV2_State_Interface stateInterface{
    [](LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state, uint32_t,
       const LV2_Feature* const*) { return pluginOf(handle).save(store, state); },
    [](LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state, uint32_t,
       const LV2_Feature* const*) { return pluginOf(handle).restore(retrieve, state); }};

// The entries are positional, in the order of LV2's struct. Deactivation does nothing, because the
// processor's resources are released when cleanup deletes the instance.
const LV2_Descriptor descriptor{
    ProductIdentity::lv2Uri,
    instantiate,
    [](LV2_Handle handle, uint32_t port, void* data) { pluginOf(handle).connect(port, data); },
    [](LV2_Handle handle) { pluginOf(handle).activate(); },
    [](LV2_Handle handle, uint32_t sampleCount) { pluginOf(handle).run(sampleCount); },
    [](LV2_Handle) {},
    [](LV2_Handle handle) { delete static_cast<Lv2Instance*>(handle); },
    [](const char* uri) -> const void*
    { return std::strcmp(uri, LV2_STATE__interface) == 0 ? &stateInterface : nullptr; }};
} // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index)
{
    // Hosts count up from 0 until they get null, so this announces exactly one plug-in.
    return index == 0 ? &descriptor : nullptr;
}
