// The editor opened the way a DAW opens it: from the built bundle, through JUCE's VST3 hosting,
// in a real window under the test display.
#include "HostedPlugin.h"

#if JUCE_LINUX
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace juce
{
// JUCE's own hook for handling one pending message, including the plug-in's run-loop events.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
// Like a DAW, the host keeps going on X errors (JUCE installs a handler only in standalone apps,
// and Xlib's default one ends the process): without a window manager some of JUCE's window
// properties name atoms that do not exist.
void ignoreXErrors()
{
#if JUCE_LINUX
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
#endif
}

#if JUCE_LINUX
// The colour at a point of the plug-in's own window, which the host window embeds as a child.
juce::Colour pluginPixel(juce::Component& window, int x, int y)
{
    auto* display = XOpenDisplay(nullptr);
    ::Window root{}, parent{}, *children = nullptr;
    unsigned int numChildren = 0;
    const auto host = (::Window)(juce::pointer_sized_uint)window.getPeer()->getNativeHandle();
    XQueryTree(display, host, &root, &parent, &children, &numChildren);
    juce::Colour colour;
    if (numChildren > 0)
        if (auto* image = XGetImage(display, children[0], x, y, 1, 1, AllPlanes, ZPixmap))
        {
            const auto pixel = XGetPixel(image, 0, 0);
            colour = juce::Colour((juce::uint8)(pixel >> 16), (juce::uint8)(pixel >> 8),
                                  (juce::uint8)pixel);
            XDestroyImage(image);
        }
    if (children != nullptr)
        XFree(children);
    XCloseDisplay(display);
    return colour;
}
#endif

// Runs the host's message loop, which also serves the plug-in's run-loop events, until the
// condition holds or five seconds have passed.
template <typename Condition> bool runMessageLoopUntil(Condition condition)
{
    const auto end = juce::Time::getMillisecondCounter() + 5000;
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(10);
    }
    return true;
}

bool isGreen(juce::Colour c)
{
    return c.getGreen() > c.getRed() + 40 && c.getGreen() > c.getBlue() + 40;
}
} // namespace

// A DAW's set-up: a display and an X error handler before any plug-in is loaded.
struct HostedEditor : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI juce;
    const bool hasDisplay =
        juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    PluginLoader loader;
    std::unique_ptr<juce::AudioPluginInstance> plugin;

    void SetUp() override
    {
        ASSERT_TRUE(hasDisplay);
        ignoreXErrors();
        juce::String error;
        plugin = loader.load(builtBundle(), 48000.0, 512, error);
        ASSERT_NE(plugin, nullptr) << error;
    }
};

TEST_F(HostedEditor, ShowsAndClosesCleanly)
{
    ASSERT_TRUE(plugin->hasEditor());
    // The footswitch is the fourth parameter in host order.
    ASSERT_GT(plugin->getParameters().size(), 3);
    auto* bypass = plugin->getParameters()[3];

    for (int opening = 0; opening < 3; ++opening)
    {
        std::unique_ptr<juce::AudioProcessorEditor> window(plugin->createEditorIfNeeded());
        ASSERT_NE(window, nullptr);
        window->addToDesktop(0);
        window->setVisible(true);
        ASSERT_TRUE(runMessageLoopUntil([&] { return window->isShowing(); }));
        EXPECT_EQ(window->getWidth(), 330);
        EXPECT_EQ(window->getHeight(), 360);
#if JUCE_LINUX
        // The plug-in drew its pedal: left of the footswitch the face is green.
        EXPECT_TRUE(runMessageLoopUntil([&] { return isGreen(pluginPixel(*window, 40, 280)); }))
            << pluginPixel(*window, 40, 280).toDisplayString(false);

        // The host moves the footswitch while the window is up: the LED follows by itself.
        const auto ledBefore = pluginPixel(*window, 165, 72);
        bypass->setValueNotifyingHost(opening % 2 == 0 ? 1.0f : 0.0f);
        EXPECT_TRUE(runMessageLoopUntil([&] { return pluginPixel(*window, 165, 72) != ledBefore; }))
            << "opening " << opening;
#endif
    }
    EXPECT_EQ(plugin->getActiveEditor(), nullptr);
}
