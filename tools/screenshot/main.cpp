// Renders the editor, with its controls turned away from their defaults, into a PNG file.
// Usage: grindle_screenshot <output.png>
#include "ScreenshotSettings.h"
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
    for (const auto& setting : screenshotSettings)
        set(processor, setting.id, setting.plainValue);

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
