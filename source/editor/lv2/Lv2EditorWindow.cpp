/*
 * Holds the plug-in's editor in a window inside the host's and carries values and sizes both ways.
 * Host values go from portEvent to the parameters; a parameter change just raises a flag, and idle
 * later writes the flagged values out. hostValues records what the host holds, so that idle can
 * skip what it already has. hostResizing tells a resize by the host from one by the editor.
 */
#include "Lv2EditorWindow.h"

#include "processor/FlexyParameter.h"
#include "processor/ParameterLayout.h"
#include "processor/TheGrindleAudioProcessor.h"

#include <cmath>

namespace
{
// The index must lie within the parameter table and its ID must exist in the processor, since the
// result is dereferenced at once.
FlexyParameter& parameterAt(TheGrindleAudioProcessor& processor, std::uint32_t index)
{
    return *findFlexyParameter(processor.parameters, parameterTable[index].id);
}
} // namespace

Lv2EditorWindow::Lv2EditorWindow(TheGrindleAudioProcessor& processorIn,
                                 const Lv2ControlPorts& portsIn, LV2UI_Write_Function writeIn,
                                 LV2UI_Controller controllerIn, void* parentWindow,
                                 const LV2UI_Resize* hostResizeIn)
    : processor(processorIn), ports(portsIn), write(writeIn), controller(controllerIn),
      hostResize(hostResizeIn), editor(processorIn.createEditorIfNeeded())
{
    // The first idle call tells the host of every value its ports lack.
    for (std::uint32_t index = 0; index < Lv2Ports::parameterCount; ++index)
    {
        hostValues[index] = ports.hostValue(index);
        moved[index].store(!std::isnan(hostValues[index]));
    }
    setOpaque(true);
    addAndMakeVisible(*editor);
    setSize(editor->getWidth(), editor->getHeight());
    addToDesktop(0, parentWindow);
    setVisible(true);
    editor->addComponentListener(this);
    processor.addListener(this);
    tellHostTheSize();
}

Lv2EditorWindow::~Lv2EditorWindow()
{
    // Listeners go first, so no callback reaches a half-destroyed window. JUCE expects the
    // processor to hear of the editor's end before the editor is deleted, which happens when the
    // members go.
    processor.removeListener(this);
    editor->removeComponentListener(this);
    processor.editorBeingDeleted(editor.get());
}

void Lv2EditorWindow::portEvent(std::uint32_t port, std::uint32_t size, std::uint32_t format,
                                const void* data)
{
    // Format 0 is LV2's plain float protocol; only then is data read as one float.
    if (!Lv2Ports::isParameter(port) || format != 0 || size != sizeof(float))
        return;
    const auto index = port - Lv2Ports::firstParameter;
    const float value = *static_cast<const float*>(data);
    hostValues[index] = value;
    if (std::isnan(value) || value == ports.hostValue(index))
        return;
    auto& parameter = parameterAt(processor, index);
    // The plug-in takes the same value from the port with its next block; setting it here too
    // moves the knob now, whether or not audio runs.
    if (!juce::approximatelyEqual(value, parameter.value.load()))
        parameter.setValueNotifyingHost(parameter.range.convertTo0to1(value));
}

void Lv2EditorWindow::idle()
{
    for (std::uint32_t index = 0; index < Lv2Ports::parameterCount; ++index)
    {
        // The flag is cleared before the value is read, so a change arriving in between raises it
        // again and is handled by a later call.
        if (!moved[index].exchange(false))
            continue;
        // The host's own value, snapped to the parameter's steps, is no news to the host.
        const float value = parameterAt(processor, index).value.load();
        // A host value still at NaN equals nothing, so the parameter's value is sent.
        if (juce::approximatelyEqual(value, hostValues[index]))
            continue;
        hostValues[index] = value;
        write(controller, Lv2Ports::firstParameter + index, sizeof(float), 0, &value);
    }
}

void Lv2EditorWindow::audioProcessorParameterChanged(juce::AudioProcessor*, int index, float)
{
    // Any thread may change a parameter, and only the host's UI thread may write to it: the next
    // idle call does.
    if (index >= 0 && static_cast<std::uint32_t>(index) < Lv2Ports::parameterCount)
        moved[static_cast<std::size_t>(index)].store(true);
}

int Lv2EditorWindow::resizeTo(int width, int height)
{
    // Set for the length of this call: resized then passes the size on to the editor, and the
    // editor's own resize is not reported back.
    const juce::ScopedValueSetter<bool> resizing(hostResizing, true);
    setSize(width, height);
    return 0;
}

void Lv2EditorWindow::setScale(float scale)
{
    editor->setScaleFactor(scale);
    // JUCE applies the scale as a transform, which leaves the editor's own size unchanged and so
    // reports no resize.
    tellHostTheSize();
}

void Lv2EditorWindow::resized()
{
    if (hostResizing && editor->isResizable())
    {
        // Undoes the scale: at a factor of 2, a window 1200 wide gives the editor 600. The
        // editor's limits and proportions may then pick another size.
        const auto area = editor->getLocalArea(this, getLocalBounds());
        editor->setBoundsConstrained({area.getWidth(), area.getHeight()});
    }
}

void Lv2EditorWindow::paint(juce::Graphics& g)
{
    // The window is opaque and must fill its whole area, including any part the editor leaves
    // uncovered.
    g.fillAll(juce::Colours::black);
}

void Lv2EditorWindow::componentMovedOrResized(juce::Component&, bool, bool wasResized)
{
    if (wasResized && !hostResizing)
        tellHostTheSize();
}

void Lv2EditorWindow::tellHostTheSize()
{
    // Includes the scale: an editor 600 wide at a factor of 2 asks for 1200.
    const auto bounds = getLocalArea(editor.get(), editor->getLocalBounds());
    setSize(bounds.getWidth(), bounds.getHeight());
    // A host may offer no resize function; the window takes the size regardless.
    if (hostResize != nullptr && hostResize->ui_resize != nullptr)
        hostResize->ui_resize(hostResize->handle, bounds.getWidth(), bounds.getHeight());
}
