// The LV2 UI's descriptor: what hosts find in the library by lv2ui_descriptor.

#include "Lv2EditorWindow.h"
#include "processor/lv2/Lv2Features.h"
#include "processor/lv2/Lv2Instance.h"

#include <lv2/atom/atom.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>

#include <ProductIdentity.h>

#include <cstring>
#include <string>

namespace
{
// The scale the host asks for (ui:scaleFactor), or 0 when it names none.
float scaleFactor(const LV2_Feature* const* features)
{
    // Options name their keys and types by number, and only the host's map turns URIs into those
    // numbers, so one feature without the other is of no use.
    const auto* map = static_cast<const LV2_URID_Map*>(lv2FeatureData(features, LV2_URID__map));
    const auto* options =
        static_cast<const LV2_Options_Option*>(lv2FeatureData(features, LV2_OPTIONS__options));
    if (map == nullptr || options == nullptr)
        return 0.0f;
    const LV2_URID key = map->map(map->handle, LV2_UI__scaleFactor);
    const LV2_URID floatType = map->map(map->handle, LV2_ATOM__Float);
    // The array ends at the entry whose key is 0. Type and size must match as well as the key: a
    // scale sent as a double is passed over, not misread as a float.
    for (auto* option = options; option->key != 0; ++option)
        if (option->key == key && option->type == floatType && option->size == sizeof(float))
            return *static_cast<const float*>(option->value);
    return 0.0f;
}

// The host's UI thread runs JUCE's message loop, through the idle calls, while a window is open.
struct Lv2Ui
{
    // Declared before the window so that it is destroyed after it: members go in reverse order,
    // and the window still has its event loop while it closes.
    juce::SharedResourcePointer<juce::HostDrivenEventLoop> eventLoop;
    std::unique_ptr<Lv2EditorWindow> window;
};

Lv2EditorWindow& windowOf(LV2UI_Handle handle)
{
    return *static_cast<Lv2Ui*>(handle)->window;
}

// Must stay above the descriptor, which keeps its c_str(): objects in one source file are
// initialised in the order they are defined.
const std::string uiUri = std::string(ProductIdentity::lv2Uri) + Lv2Uris::uiSuffix;

LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char*, const char*,
                         LV2UI_Write_Function write, LV2UI_Controller controller,
                         LV2UI_Widget* widget, const LV2_Feature* const* features)
{
    auto* instance = static_cast<Lv2Instance*>(
        const_cast<void*>(lv2FeatureData(features, LV2_INSTANCE_ACCESS_URI)));
    auto* parent = const_cast<void*>(lv2FeatureData(features, LV2_UI__parent));
    // The window needs the running instance for its processor and ports, and a parent to sit in.
    // Null tells the host that the UI could not be made.
    if (instance == nullptr || parent == nullptr)
        return nullptr;
    auto ui = std::make_unique<Lv2Ui>();
    ui->window = std::make_unique<Lv2EditorWindow>(
        instance->plugin.processor(), instance->plugin.controlPorts(), write, controller, parent,
        static_cast<const LV2UI_Resize*>(lv2FeatureData(features, LV2_UI__resize)));
    if (const float scale = scaleFactor(features); scale > 0.0f)
        ui->window->setScale(scale);
    *widget = ui->window->getWindowHandle();
    // The host owns the UI from here and gives it back to the descriptor's cleanup function, which
    // deletes it. Until this line the unique_ptr frees everything if a step throws.
    return ui.release();
}

const LV2UI_Idle_Interface idleInterface{
    [](LV2UI_Handle handle)
    {
        static_cast<Lv2Ui*>(handle)->eventLoop->processPendingEvents();
        windowOf(handle).idle();
        // Zero tells the host that the UI is still open; any other value would ask it to stop
        // calling.
        return 0;
    }};

// The handle field stays null because a host that calls this passes the UI's own handle.
const LV2UI_Resize resizeInterface{nullptr, [](LV2UI_Feature_Handle handle, int width, int height)
                                   { return windowOf(handle).resizeTo(width, height); }};

const LV2UI_Descriptor descriptor{
    uiUri.c_str(), instantiate, [](LV2UI_Handle handle) { delete static_cast<Lv2Ui*>(handle); },
    [](LV2UI_Handle handle, uint32_t port, uint32_t size, uint32_t format, const void* data)
    { windowOf(handle).portEvent(port, size, format, data); },
    [](const char* uri) -> const void*
    {
        if (std::strcmp(uri, LV2_UI__idleInterface) == 0)
            return &idleInterface;
        if (std::strcmp(uri, LV2_UI__resize) == 0)
            return &resizeInterface;
        return nullptr;
    }};
} // namespace

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index)
{
    // Hosts count up from 0 until they get null, so this announces exactly one UI.
    return index == 0 ? &descriptor : nullptr;
}
