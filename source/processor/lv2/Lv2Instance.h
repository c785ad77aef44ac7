#pragma once

#include "Lv2Plugin.h"

#include <juce_audio_plugin_client/utility/juce_LinuxMessageThread.h>

// What the plug-in's LV2 handle points to, and what its editor finds through the host's instance
// access: JUCE's message loop runs on a thread of its own while no editor is open (an editor's
// host drives it instead), then the plug-in.
struct Lv2Instance
{
    Lv2Instance(double sampleRate, int maximumBlockLength, const LV2_URID_Map* map)
        : plugin(sampleRate, maximumBlockLength, map)
    {
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::SharedResourcePointer<juce::MessageThread> messageThread;
    Lv2Plugin plugin;
};
