// Renders the editor, with its controls turned away from their defaults, into a PNG file; given
// a parameter ID, with the mouse resting on that parameter's knob, so that its readout shows.
// Usage: grindle_screenshot <output.png> [parameter ID]
#include "ScreenshotSettings.h"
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
    if (argc != 2 && argc != 3)
    {
        std::cerr << "usage: grindle_screenshot <output.png> [parameter ID]\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI gui;
    TheGrindleAudioProcessor processor;
    for (const auto& setting : screenshotSettings)
        set(processor, setting.id, setting.plainValue);

    std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
    if (argc == 3 && !hover(*editor, argv[2]))
    {
        std::cerr << "grindle_screenshot: no knob for " << argv[2] << "\n";
        return 2;
    }
    const auto image = editor->createComponentSnapshot(editor->getLocalBounds(), true, 1.0f);
    if (image.getWidth() != 330 || image.getHeight() != 360)
    {
        std::cerr << "grindle_screenshot: the editor rendered at " << image.getWidth() << " x "
                  << image.getHeight() << ", not 330 x 360\n";
        return 1;
    }

    const juce::File file(juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]));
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
