#pragma once

#include "processor/lv2/Lv2ControlPorts.h"
#include "processor/lv2/Lv2Ports.h"

#include <lv2/ui/ui.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

class TheGrindleAudioProcessor;

// The editor as an LV2 UI: an X11 window inside the host's, holding the editor. The knobs and the
// footswitch reach the host through its control ports; the host's moves of those ports reach the
// parameters, and so the knobs.
class Lv2EditorWindow : public juce::Component,
                        private juce::AudioProcessorListener,
                        private juce::ComponentListener
{
public:
    Lv2EditorWindow(TheGrindleAudioProcessor& processor, const Lv2ControlPorts& ports,
                    LV2UI_Write_Function write, LV2UI_Controller controller, void* parentWindow,
                    const LV2UI_Resize* hostResize);
    ~Lv2EditorWindow() override;

    // A control port's value from the host. The value the plug-in last read from that port is no
    // news: hosts repeat every port's value when a window opens, and the plug-in may hold another
    // (a state saved before the parameters were ports), which the window then tells the host.
    void portEvent(std::uint32_t port, std::uint32_t size, std::uint32_t format, const void* data);
    // The host's turn to let the window work: tells the host of the parameters the editor moved.
    void idle();
    // The host resizes the window.
    int resizeTo(int width, int height);
    // The host's or desktop's scale (ui:scaleFactor); the one place it reaches the editor.
    void setScale(float scale);

    void resized() override;
    void paint(juce::Graphics& g) override;

private:
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float) override;
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void componentMovedOrResized(juce::Component&, bool, bool wasResized) override;
    void tellHostTheSize();

    TheGrindleAudioProcessor& processor;
    const Lv2ControlPorts& ports;
    LV2UI_Write_Function write;
    LV2UI_Controller controller;
    const LV2UI_Resize* hostResize;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    // What the host's ports hold, as far as the window has heard; NaN until then.
    std::array<float, Lv2Ports::parameterCount> hostValues{};
    std::array<std::atomic<bool>, Lv2Ports::parameterCount> moved{};
    bool hostResizing = false;
};
