#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The strip along the top of the program's window while its input is muted, as it is at first
// so that a microphone cannot howl through the speakers: it says so, and its one button unmutes.
class MutedInputBanner : public juce::Component, private juce::Value::Listener
{
public:
    static constexpr int height = 30;

    explicit MutedInputBanner(juce::Value& inputMuted);

    // Called whenever the banner comes or goes.
    std::function<void()> onShowOrHide;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void valueChanged(juce::Value& value) override;

    juce::Value muted;
    juce::Label message{{}, "Input muted against feedback."};
    juce::TextButton unmuteButton{"Unmute"};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MutedInputBanner)
};
