#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#if JUCE_LINUX
#include <X11/Xlib.h>
#endif

int main(int argc, char** argv)
{
    // Components need the message manager and, for fonts and images, the GUI subsystem.
    juce::ScopedJuceInitialiser_GUI gui;
#if JUCE_LINUX
    // Windows put on the test display: like a DAW, carry on over X errors. Without a window
    // manager some of JUCE's window properties name atoms that do not exist, and Xlib's own
    // handler would end the process.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
#endif
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
