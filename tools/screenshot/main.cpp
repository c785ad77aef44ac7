// Renders the editor, with its controls turned away from their defaults, into a PNG file: at its
// design size, or at the size given in percent; given a parameter ID, with the mouse resting on
// that parameter's knob, so that its readout shows.
// Usage: grindle_screenshot <output.png> [--size PERCENT] [parameter ID]
#include "ScreenshotSettings.h"
#include "processor/EditorSize.h"
#include "processor/TheGrindleAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <memory>

#if JUCE_LINUX
#include <X11/Xlib.h>
#endif

namespace
{
void set(TheGrindleAudioProcessor& processor, const char* id, float plainValue)
{
    auto* param = processor.parameters.getParameter(id);
    param->setValueNotifyingHost(param->convertTo0to1(plainValue));
}

juce::Component* findKnob(juce::Component& root, const juce::String& parameterID)
{
    for (auto* child : root.getChildren())
    {
        if (child->getComponentID() == parameterID)
            return child;
        if (auto* found = findKnob(*child, parameterID))
            return found;
    }
    return nullptr;
}

// The mouse moves onto the knob as the window system would report it, which needs a window.
bool hover(juce::Component& editor, const juce::String& parameterID)
{
    auto* knob = findKnob(editor, parameterID);
    if (knob == nullptr)
        return false;
#if JUCE_LINUX
    // Without a window manager some of JUCE's window properties name atoms that do not exist,
    // and Xlib's own handler would end the process.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
#endif
    editor.addToDesktop(0);
    editor.setVisible(true);
    const auto centre = editor.getLocalArea(knob, knob->getLocalBounds()).getCentre();
    editor.getPeer()->handleMouseEvent(
        juce::MouseInputSource::InputSourceType::mouse, centre.toFloat(), {},
        juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
        juce::Time::currentTimeMillis());
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    juce::StringArray args(argv + 1, argc - 1);
    float size = EditorSize::design;
    if (const auto at = args.indexOf("--size"); at >= 0)
    {
        size = args[at + 1].getFloatValue();
        args.removeRange(at, 2);
    }
    if (args.size() < 1 || args.size() > 2 || size < EditorSize::smallest ||
        size > EditorSize::largest)
    {
        std::cerr << "usage: grindle_screenshot <output.png> [--size 100 to 250] [parameter ID]\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI gui;
    TheGrindleAudioProcessor processor;
    for (const auto& setting : screenshotSettings)
        set(processor, setting.id, setting.plainValue);
    processor.setEditorSize(size);

    std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
    if (args.size() == 2 && !hover(*editor, args[1]))
    {
        std::cerr << "grindle_screenshot: no knob for " << args[1] << "\n";
        return 2;
    }
    const auto image = editor->createComponentSnapshot(editor->getLocalBounds(), true, 1.0f);
    const auto expectedWidth = juce::roundToInt(330.0f * size / 100.0f);
    const auto expectedHeight = juce::roundToInt(360.0f * size / 100.0f);
    if (image.getWidth() != expectedWidth || image.getHeight() != expectedHeight)
    {
        std::cerr << "grindle_screenshot: the editor rendered at " << image.getWidth() << " x "
                  << image.getHeight() << ", not " << expectedWidth << " x " << expectedHeight
                  << "\n";
        return 1;
    }

    const juce::File file(juce::File::getCurrentWorkingDirectory().getChildFile(args[0]));
    file.deleteFile();
    juce::FileOutputStream stream(file);
    juce::PNGImageFormat png;
    if (!stream.openedOk() || !png.writeImageToStream(image, stream))
    {
        std::cerr << "grindle_screenshot: cannot write " << file.getFullPathName() << "\n";
        return 1;
    }
    std::cout << "Wrote " << file.getFullPathName() << "\n";
    return 0;
}
