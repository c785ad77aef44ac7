// Renders the editor, with its controls turned away from their defaults, into a PNG file.
// Usage: grindle_screenshot <output.png>
#include "processor/TheGrindleAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <memory>

namespace
{
void set(TheGrindleAudioProcessor& processor, const char* id, float plainValue)
{
    auto* param = processor.parameters.getParameter(id);
    param->setValueNotifyingHost(param->convertTo0to1(plainValue));
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: grindle_screenshot <output.png>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI gui;
    TheGrindleAudioProcessor processor;
    set(processor, "p0", 0.72f);
    set(processor, "p1", 0.35f);
    set(processor, "p2", 0.8f);
    set(processor, "pregain", 6.0f);
    set(processor, "postgain", -12.0f);
    set(processor, "drywet", 80.0f);

    std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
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
