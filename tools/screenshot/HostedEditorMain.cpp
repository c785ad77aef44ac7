// grindle-editor: opens the editor of a VST3 bundle, loaded as a DAW loads it, in a borderless
// window at the screen's top-left corner with the controls as on the screenshots, and closes it
// after the given number of seconds. Whatever shows the screen can take the picture meanwhile.
// Usage: grindle-editor BUNDLE SECONDS

#include "HostedParameter.h"
#include "PluginLoader.h"
#include "ScreenshotSettings.h"

#include <iostream>
#include <memory>

namespace
{
int fail(const juce::String& message)
{
    std::cerr << "grindle-editor: " << message << std::endl;
    return 1;
}
} // namespace

int main(int argc, char* argv[])
{
    const int seconds = argc == 3 ? juce::String(argv[2]).getIntValue() : 0;
    if (seconds < 1 || seconds > 600)
    {
        std::cerr << "usage: grindle-editor BUNDLE SECONDS (1 to 600)" << std::endl;
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI gui;
    PluginLoader loader;
    juce::String error;
    auto plugin = loader.load(
        juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(argv[1])),
        44100.0, 512, error);
    if (plugin == nullptr)
        return fail(error);
    for (const auto& setting : screenshotSettings)
        if (const auto refused = setHostedParameter(*plugin, setting.id, setting.plainValue);
            refused.isNotEmpty())
            return fail(refused);

    std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
    if (editor == nullptr)
        return fail("the plug-in opened no editor");
    editor->setTopLeftPosition(0, 0);
    editor->addToDesktop(0);
    editor->setVisible(true);
    std::cout << "grindle-editor: open, " << editor->getWidth() << " x " << editor->getHeight()
              << std::endl;

    auto* messages = juce::MessageManager::getInstance();
    juce::Timer::callAfterDelay(seconds * 1000, [messages] { messages->stopDispatchLoop(); });
    messages->runDispatchLoop();

    // The plug-in's view goes with the host's window, before the plug-in itself.
    editor.reset();
    plugin.reset();
    std::cout << "grindle-editor: closed" << std::endl;
    return 0;
}
