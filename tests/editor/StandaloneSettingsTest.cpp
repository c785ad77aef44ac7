// The standalone program's audio settings and muted-input banner, on a device of the test's own
// with four inputs, as a guitarist with an interface has.
#include "EditorTestSupport.h"
#include "editor/standalone/GuitarAudioSettings.h"
#include "editor/standalone/MutedInputBanner.h"

#include <gtest/gtest.h>

using namespace EditorTestSupport;

namespace
{
// A device without sound or hardware: it only remembers whether it is open and which channels it
// was opened with, which is what the tests read back.
class FourInputDevice : public juce::AudioIODevice
{
public:
    FourInputDevice() : juce::AudioIODevice("Four inputs", "Test interface") {}

    juce::StringArray getOutputChannelNames() override { return {"Out 1", "Out 2"}; }
    // The number of names is the number of inputs on offer, and inputList() looks for a list with
    // exactly as many rows.
    juce::StringArray getInputChannelNames() override { return {"In 1", "In 2", "In 3", "In 4"}; }
    juce::Array<double> getAvailableSampleRates() override { return {48000.0}; }
    juce::Array<int> getAvailableBufferSizes() override { return {256}; }
    int getDefaultBufferSize() override { return 256; }
    // Keeps both channel masks as they come, bit 0 being the first channel, and ignores the rate
    // and buffer size, since the device has one of each. The empty string returned means success.
    juce::String open(const juce::BigInteger& inputs, const juce::BigInteger& outputs, double,
                      int) override
    {
        activeInputs = inputs;
        activeOutputs = outputs;
        opened = true;
        return {};
    }
    void close() override { opened = false; }
    bool isOpen() override { return opened; }
    // The callback is dropped and never called, so no audio block runs during a test.
    void start(juce::AudioIODeviceCallback*) override {}
    void stop() override {}
    bool isPlaying() override { return false; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return 256; }
    double getCurrentSampleRate() override { return 48000.0; }
    int getCurrentBitDepth() override { return 24; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return activeInputs; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

private:
    juce::BigInteger activeInputs, activeOutputs;
    bool opened = false;
};

// Offers the one device under the same name for input and output. Its type name must match the one
// the test selects and the one the device reports.
class FourInputType : public juce::AudioIODeviceType
{
public:
    FourInputType() : juce::AudioIODeviceType("Test interface") {}

    void scanForDevices() override {}
    juce::StringArray getDeviceNames(bool) const override { return {"Four inputs"}; }
    int getDefaultDeviceIndex(bool) const override { return 0; }
    int getIndexOfDevice(juce::AudioIODevice* device, bool) const override
    {
        return device != nullptr ? 0 : -1;
    }
    // One device serves both directions, so a single open() call receives the input and the output
    // mask together.
    bool hasSeparateInputsAndOutputs() const override { return false; }
    // The caller takes ownership of the new device; the names are ignored because there is only
    // one to create.
    juce::AudioIODevice* createDevice(const juce::String&, const juce::String&) override
    {
        return new FourInputDevice();
    }
};

// Walks the whole component tree, parents before children, so a list is found however deeply the
// settings nest it. The pointers stay owned by their parents.
void collectLists(juce::Component& root, juce::Array<juce::ListBox*>& lists)
{
    for (auto* child : root.getChildren())
    {
        if (auto* list = dynamic_cast<juce::ListBox*>(child))
            lists.add(list);
        collectLists(*child, lists);
    }
}

// The settings' list of input channels: the one with a row for each of the four inputs.
juce::ListBox* inputList(juce::Component& settings)
{
    juce::Array<juce::ListBox*> lists;
    collectLists(settings, lists);
    // A list box may have no model, so that is checked before the rows are counted. The first
    // match wins; without one the result is null, which the test must check.
    for (auto* list : lists)
        if (list->getModel() != nullptr && list->getModel()->getNumRows() == 4)
            return list;
    return nullptr;
}
} // namespace

TEST(StandaloneSettingsTest, AnyOneInputCanBeTheGuitar)
{
    juce::AudioDeviceManager devices;
    // Added before the manager is first asked for its device types, as it fills in the system's
    // own only while it has none.
    devices.addAudioDeviceType(std::make_unique<FourInputType>());
    devices.setCurrentAudioDeviceType("Test interface", true);
    // Asks for one input and two outputs, with no saved state and no fallback to another device.
    // An empty string means that it opened.
    ASSERT_EQ(devices.initialise(1, 2, nullptr, false, "Four inputs"), juce::String());
    ASSERT_NE(devices.getCurrentAudioDevice(), nullptr);
    // One input needed means the first one: the mask 1 has only bit 0 set.
    EXPECT_EQ(devices.getCurrentAudioDevice()->getActiveInputChannels(), juce::BigInteger(1));

    juce::Value muted(true);
    GuitarAudioSettings settings(devices, muted);
    auto* list = inputList(settings);
    ASSERT_NE(list, nullptr) << "no list of the four inputs one by one";

    // Chosen with a double click, as a row's tick box is; each choice replaces the one before,
    // and the last input cannot be chosen away.
    struct Case
    {
        int row;
        int activeInputs;
    };
    // Row n stands for bit n, so row 3 expects 0b1000 alone. The repeated row 0 clicks the input
    // that is already the only active one, and the mask must stay 0b0001.
    const Case cases[] = {{1, 0b0010}, {3, 0b1000}, {0, 0b0001}, {0, 0b0001}};
    for (const auto& c : cases)
    {
        // Goes straight to the model, so no window or real click is needed. The device is fetched
        // again afterwards because the manager may replace it when its setup changes.
        list->getModel()->listBoxItemDoubleClicked(c.row, mouseAtCentre(*list));
        EXPECT_EQ(devices.getCurrentAudioDevice()->getActiveInputChannels(),
                  juce::BigInteger(c.activeInputs))
            << "row " << c.row;
    }
}

TEST(StandaloneSettingsTest, BannerShowsWhileMutedAndUnmutesInOneClick)
{
    juce::Value muted(true);
    MutedInputBanner banner(muted);
    int changes = 0;
    // Set after construction, so the count covers only later changes; the banner must already be
    // visible without any message being dispatched.
    banner.onShowOrHide = [&changes] { ++changes; };
    EXPECT_TRUE(banner.isVisible());

    juce::TextButton* unmute = nullptr;
    for (auto* child : banner.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*>(child))
            unmute = button;
    ASSERT_NE(unmute, nullptr);
    // triggerClick() only posts the click, and juce::Value tells its listeners through the message
    // queue too, so nothing is checked until the messages have run.
    unmute->triggerClick();
    dispatchPendingMessages();
    EXPECT_FALSE((bool)muted.getValue());
    EXPECT_FALSE(banner.isVisible());
    // Exactly one call: hiding must not be reported twice, once for the click and once for the
    // value.
    EXPECT_EQ(changes, 1);

    // Muted again from the settings: the banner is back.
    muted.setValue(true);
    // Setting the value does not call listeners at once; the banner can react only when the queue
    // is dispatched.
    dispatchPendingMessages();
    EXPECT_TRUE(banner.isVisible());
    EXPECT_EQ(changes, 2);
}
