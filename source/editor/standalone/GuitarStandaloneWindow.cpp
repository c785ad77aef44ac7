/*
 * Builds the program's window around a StandalonePluginHolder, which owns the processor, the audio
 * device and access to the settings. The content shown is made from the holder's processor, so it
 * must be removed before that processor is deleted; the destructor and the reset both keep to this
 * order. The options menu acts on the holder, and the audio settings share its device manager and
 * mute value with the banner.
 */
#include "GuitarStandaloneWindow.h"

#include "GuitarAudioSettings.h"
#include "StandaloneContent.h"

namespace
{
constexpr const char* windowX = "windowX";
constexpr const char* windowY = "windowY";

juce::Colour background()
{
    return juce::LookAndFeel::getDefaultLookAndFeel().findColour(
        juce::ResizableWindow::backgroundColourId);
}
} // namespace

GuitarStandaloneWindow::GuitarStandaloneWindow(const juce::String& title,
                                               juce::PropertySet* settings)
    : juce::DocumentWindow(title, background(),
                           juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton)
{
    setConstrainer(&constrainer);
    // False puts the buttons on the right, which leaves the left end of the title bar to the
    // Options button.
    setTitleBarButtonsRequired(
        juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false);
    // The qualified call adds the button to the window itself and not to its content, so it
    // survives when the content is replaced.
    juce::Component::addAndMakeVisible(optionsButton);
    optionsButton.setTriggeredOnMouseDown(true);
    optionsButton.onClick = [this] { showOptions(); };

    // False leaves the settings with the caller, who must keep them alive longer than this window.
    holder = std::make_unique<juce::StandalonePluginHolder>(settings, false);
    showContent();

    // Where it was last, when that is still on a screen; else in the middle of the main one.
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto x = settings != nullptr ? settings->getIntValue(windowX, -100) : -100;
    const auto y = settings != nullptr ? settings->getIntValue(windowY, -100) : -100;
    // Uses the size that showContent() has just given the window, so only the position is
    // restored. -100 stands for no stored value. A corner stored on a screen since unplugged lies
    // in no user area, and the window is centred.
    const auto last = getBounds().withPosition(x, y);
    if (x != -100 && y != -100 && displays.getDisplayForRect(last) != nullptr &&
        displays.getDisplayForRect(last)->userArea.contains(last.getTopLeft()))
        setBounds(last);
    else
        setCentrePosition(displays.getPrimaryDisplay()->userArea.getCentre());
}

GuitarStandaloneWindow::~GuitarStandaloneWindow()
{
    // Written while the holder, through which the settings are reached, still exists.
    if (auto* settings = holder->settings.get())
    {
        settings->setValue(windowX, getX());
        settings->setValue(windowY, getY());
    }
    holder->stopPlaying();
    clearContentComponent();
    holder = nullptr;
}

void GuitarStandaloneWindow::showContent()
{
    // The window owns the content and, by the last argument, takes its size from it.
    setContentOwned(new StandaloneContent(*holder->processor, holder->getMuteInputValue()), true);
    setResizable(true, false);
}

void GuitarStandaloneWindow::closeButtonPressed()
{
    holder->savePluginState();
    juce::JUCEApplicationBase::quit();
}

void GuitarStandaloneWindow::resized()
{
    juce::DocumentWindow::resized();
    // In a title bar 26 high the button is 18 high and spans 6 to 24.
    optionsButton.setBounds(8, 6, 60, getTitleBarHeight() - 8);
}

void GuitarStandaloneWindow::showOptions()
{
    juce::PopupMenu menu;
    menu.addItem("Audio/MIDI Settings...", [this] { showAudioSettings(); });
    menu.addSeparator();
    menu.addItem("Save current state...", [this] { holder->askUserToSaveState(); });
    menu.addItem("Load a saved state...", [this] { holder->askUserToLoadState(); });
    menu.addSeparator();
    menu.addItem("Reset to default state", [this] { resetToDefaultState(); });
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(optionsButton));
}

void GuitarStandaloneWindow::showAudioSettings()
{
    juce::DialogWindow::LaunchOptions options;
    options.content.setOwned(
        new GuitarAudioSettings(holder->deviceManager, holder->getMuteInputValue()));
    options.dialogTitle = "Audio/MIDI Settings";
    options.dialogBackgroundColour = background();
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = false;
    // Returns at once; the dialog owns its content and closes later through the message loop.
    options.launchAsync();
}

// Audio stops before the processor goes, and the content goes before it too, since its destructor
// still calls the processor. The stored state is dropped as well, or the old one would stay in the
// settings.
void GuitarStandaloneWindow::resetToDefaultState()
{
    holder->stopPlaying();
    clearContentComponent();
    holder->deletePlugin();
    if (auto* settings = holder->settings.get())
        settings->removeValue("filterState");
    holder->createPlugin();
    showContent();
    holder->startPlaying();
}
