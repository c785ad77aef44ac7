// The editor opened the way a DAW opens it: from the built bundle, through JUCE's VST3 hosting,
// in a real window under the test display.
#include "HostedPluginTest.h"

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

// A left click at a point of the plug-in's own window, delivered as the X server delivers a real
// one: to the innermost window under the point, in that window's coordinates.
void clickPlugin(juce::Component& window, int x, int y)
{
    auto* display = XOpenDisplay(nullptr);
    ::Window root{}, parent{}, *children = nullptr;
    unsigned int numChildren = 0;
    const auto host = (::Window)(juce::pointer_sized_uint)window.getPeer()->getNativeHandle();
    XQueryTree(display, host, &root, &parent, &children, &numChildren);
    if (numChildren > 0)
    {
        auto target = children[0];
        for (;;)
        {
            ::Window under = None, unusedChild = None;
            int unused = 0;
            XTranslateCoordinates(display, target, target, x, y, &unused, &unused, &under);
            if (under == None)
                break;
            XTranslateCoordinates(display, target, under, x, y, &x, &y, &unusedChild);
            target = under;
        }
        int rootX = 0, rootY = 0;
        ::Window unusedChild{};
        XTranslateCoordinates(display, target, root, x, y, &rootX, &rootY, &unusedChild);

        for (const auto type : {ButtonPress, ButtonRelease})
        {
            XEvent event{};
            auto& button = event.xbutton;
            button.type = type;
            button.display = display;
            button.window = target;
            button.root = root;
            button.time = CurrentTime;
            button.x = x;
            button.y = y;
            button.x_root = rootX;
            button.y_root = rootY;
            button.state = type == ButtonRelease ? Button1Mask : 0;
            button.button = Button1;
            button.same_screen = True;
            XSendEvent(display, target, True,
                       type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
        }
    }
    if (children != nullptr)
        XFree(children);
    XCloseDisplay(display);
}
#endif

// What the host hears of one parameter: its changes and the gestures around them.
struct ParameterRecorder : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged(int, float value) override
    {
        events.add("value " + juce::String(value));
    }
    void parameterGestureChanged(int, bool starting) override
    {
        events.add(starting ? "begin" : "end");
    }

    juce::StringArray events;
};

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
struct HostedEditorTest : ::testing::Test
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

TEST_F(HostedEditorTest, ShowsAndClosesCleanly)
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

#if JUCE_LINUX
// Hosts writing automation in touch or latch mode record only changes inside a gesture.
TEST_F(HostedEditorTest, FootswitchClickReachesTheHostAsOneGesture)
{
    auto* bypass = plugin->getParameters()[3];
    ParameterRecorder recorder;
    bypass->addListener(&recorder);
    std::unique_ptr<juce::AudioProcessorEditor> window(plugin->createEditorIfNeeded());
    ASSERT_NE(window, nullptr);
    window->addToDesktop(0);
    window->setVisible(true);
    ASSERT_TRUE(runMessageLoopUntil([&] { return isGreen(pluginPixel(*window, 40, 280)); }));

    for (const auto after : {1.0f, 0.0f})
    {
        recorder.events.clear();
        clickPlugin(*window, 165, 277); // the middle of the footswitch
        runMessageLoopUntil([&] { return recorder.events.contains("end"); });
        EXPECT_EQ(recorder.events.joinIntoString(", "),
                  "begin, value " + juce::String(after) + ", end");
        EXPECT_EQ(bypass->getValue(), after);
    }
    window.reset();
    bypass->removeListener(&recorder);
}
#endif
