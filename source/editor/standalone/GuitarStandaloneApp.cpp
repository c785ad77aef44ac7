// The standalone program: the framework's application around the program's own window.
#include "GuitarStandaloneWindow.h"

#include <ProductIdentity.h>

#include <memory>

namespace
{
// Owns the settings and the window, and fixes the order in which they end. The window works on the
// settings through a plain pointer, so it must be gone before they are.
class GuitarStandaloneApp : public juce::JUCEApplication
{
public:
    GuitarStandaloneApp()
    {
        // Where the framework's own program keeps them, so that settings carry over.
        juce::PropertiesFile::Options options;
        options.applicationName = getApplicationName();
        options.filenameSuffix = ".settings";
        options.osxLibrarySubFolder = "Application Support";
#if JUCE_LINUX || JUCE_BSD
        options.folderName = "~/.config";
#endif
        appProperties.setStorageParameters(options);
    }

    const juce::String getApplicationName() override
    {
        return ProductIdentity::name;
    }
    const juce::String getApplicationVersion() override
    {
        return JucePlugin_VersionString;
    }
    bool moreThanOneInstanceAllowed() override
    {
        return true;
    }
    void anotherInstanceStarted(const juce::String&) override {}

    void initialise(const juce::String&) override
    {
        // getUserSettings() returns a file that appProperties keeps owning; the window only
        // borrows it.
        window = std::make_unique<GuitarStandaloneWindow>(getApplicationName(),
                                                          appProperties.getUserSettings());
        window->setVisible(true);
    }

    void shutdown() override
    {
        // The window goes first because its destructor writes its position into the settings;
        // saving before that would miss it.
        window = nullptr;
        appProperties.saveIfNeeded();
    }

    // May run several times for one quit. While cancelAllModalComponents() finds something to
    // cancel, it tries again 100 ms later, since dialogs close through the message loop; the first
    // pass that finds none quits. The plug-in's state is saved on each pass.
    void systemRequestedQuit() override
    {
        if (window != nullptr)
            window->pluginHolder().savePluginState();
        // A dialog still open goes first; the quit comes again once it has.
        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
            juce::Timer::callAfterDelay(100,
                                        []
                                        {
                                            // Looks the application up again instead of capturing
                                            // it, because it may have ended within the delay.
                                            if (auto* app = JUCEApplicationBase::getInstance())
                                                app->systemRequestedQuit();
                                        });
        else
            quit();
    }

private:
    juce::ApplicationProperties appProperties;
    std::unique_ptr<GuitarStandaloneWindow> window;
};
} // namespace

juce::JUCEApplicationBase* juce_CreateApplication();
// The framework calls this once at startup and owns the object it returns.
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new GuitarStandaloneApp();
}
