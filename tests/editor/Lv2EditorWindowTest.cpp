// The editor as an LV2 UI: what the host hears through its write function and what it says
// through port events.
#include "EditorTestSupport.h"

#include "editor/lv2/Lv2EditorWindow.h"
#include "processor/lv2/Lv2Ports.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <map>

using namespace EditorTestSupport;

namespace
{
std::uint32_t portOf(const char* id)
{
    for (std::uint32_t i = 0; i < Lv2Ports::parameterCount; ++i)
        if (juce::String(parameterTable[i].id) == id)
            return Lv2Ports::firstParameter + i;
    throw std::runtime_error(id);
}

// The host's side: the values written to each port, in order, and the sizes asked for.
struct Host
{
    static void write(LV2UI_Controller controller, std::uint32_t port, std::uint32_t size,
                      std::uint32_t protocol, const void* data)
    {
        auto& host = *static_cast<Host*>(controller);
        ASSERT_EQ(size, sizeof(float));
        ASSERT_EQ(protocol, 0u);
        host.writes[port].push_back(*static_cast<const float*>(data));
    }

    static int resize(LV2UI_Feature_Handle handle, int width, int height)
    {
        static_cast<Host*>(handle)->sizes.push_back({width, height});
        return 0;
    }

    // The one value written to a port, or NaN.
    float written(std::uint32_t port)
    {
        const auto found = writes.find(port);
        return found != writes.end() && found->second.size() == 1
                   ? found->second.front()
                   : std::numeric_limits<float>::quiet_NaN();
    }

    std::map<std::uint32_t, std::vector<float>> writes;
    std::vector<std::pair<int, int>> sizes;
    LV2UI_Resize resizeFeature{this, resize};
};

struct OpenWindow
{
    OpenWindow() : window(processor, ports, Host::write, &host, nullptr, &host.resizeFeature) {}

    juce::Component& face() { return *window.getChildComponent(0)->getChildComponent(0); }
    juce::Component& topBar() { return *window.getChildComponent(0)->getChildComponent(1); }
    juce::Slider& knob(juce::Component& parent, int child)
    {
        return dynamic_cast<juce::Slider&>(*parent.getChildComponent(child));
    }

    void idle()
    {
        dispatchPendingMessages();
        window.idle();
    }

    TheGrindleAudioProcessor processor;
    // No block has read them: the window knows nothing of the host's ports but what it hears.
    Lv2ControlPorts ports{processor.parameters};
    Host host;
    Lv2EditorWindow window;
};
} // namespace

TEST(Lv2EditorWindowTest, KnobsAndTheFootswitchReachTheHostsPorts)
{
    OpenWindow open;
    open.knob(open.face(), 1).setValue(0.8, juce::sendNotificationSync);
    open.knob(open.topBar(), 2).setValue(6.0, juce::sendNotificationSync);
    auto& footswitch = *open.face().getChildComponent(0);
    footswitch.mouseDown(mouseAtCentre(footswitch));
    footswitch.mouseUp(mouseAtCentre(footswitch));
    open.idle();
    EXPECT_FLOAT_EQ(open.host.written(portOf("p0")), 0.8f);
    EXPECT_FLOAT_EQ(open.host.written(portOf("pregain")), 6.0f);
    EXPECT_FLOAT_EQ(open.host.written(portOf("pbypass")), 1.0f);
    EXPECT_EQ(open.host.writes.size(), 3u);

    // Nothing moved since: nothing more.
    open.idle();
    EXPECT_EQ(open.host.writes[portOf("p0")].size(), 1u);
}

TEST(Lv2EditorWindowTest, TheHostsValuesMoveTheKnobsAndAreNotSentBack)
{
    OpenWindow open;
    const float tone = 0.2f, mix = 40.0f;
    open.window.portEvent(portOf("p1"), sizeof tone, 0, &tone);
    open.window.portEvent(portOf("drywet"), sizeof mix, 0, &mix);
    open.idle();
    EXPECT_FLOAT_EQ(parameter(open.processor, "p1").value.load(), tone);
    EXPECT_FLOAT_EQ(static_cast<float>(open.knob(open.face(), 2).getValue()), tone);
    EXPECT_FLOAT_EQ(static_cast<float>(open.knob(open.topBar(), 7).getValue()), mix);
    EXPECT_TRUE(open.host.writes.empty());

    // Between two steps: the plug-in keeps the nearer one and tells the host.
    const float between = 0.333f;
    open.window.portEvent(portOf("p1"), sizeof between, 0, &between);
    open.idle();
    EXPECT_FLOAT_EQ(open.host.written(portOf("p1")), 0.33f);
}

// A state restored while the window is open reaches the host's controls too, so that its generic
// controls and the editor show the same values.
TEST(Lv2EditorWindowTest, ARestoredStateReachesTheHost)
{
    OpenWindow open;
    TheGrindleAudioProcessor other;
    parameter(other, "p2").setValueNotifyingHost(0.25f);
    parameter(other, "postgain")
        .setValueNotifyingHost(parameter(other, "postgain").convertTo0to1(-3.0f));
    juce::MemoryBlock state;
    other.getStateInformation(state);
    open.processor.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    open.idle();
    EXPECT_FLOAT_EQ(open.host.written(portOf("p2")), 0.25f);
    EXPECT_FLOAT_EQ(open.host.written(portOf("postgain")), -3.0f);
}

// A session saved before the parameters were ports: the plug-in holds the state's values, the
// host's ports the defaults, which hosts repeat to a window as it opens. The window keeps the
// plug-in's values and tells the host those, and those only; the host's next move still counts.
TEST(Lv2EditorWindowTest, ValuesTheHostsPortsLackReachTheHostAsTheWindowOpens)
{
    TheGrindleAudioProcessor processor;
    Lv2ControlPorts ports(processor.parameters);
    std::array<float, Lv2Ports::parameterCount> hostPorts{};
    for (std::uint32_t i = 0; i < Lv2Ports::parameterCount; ++i)
    {
        hostPorts[i] = parameterTable[i].defaultValue;
        ports.connect(Lv2Ports::firstParameter + i, &hostPorts[i]);
    }
    parameter(processor, "p1").setValueNotifyingHost(0.7f);
    parameter(processor, "pregain")
        .setValueNotifyingHost(parameter(processor, "pregain").convertTo0to1(4.5f));
    ports.keepParameterValues();
    ports.readFromHost();

    Host host;
    Lv2EditorWindow window(processor, ports, Host::write, &host, nullptr, &host.resizeFeature);
    for (std::uint32_t i = 0; i < Lv2Ports::parameterCount; ++i)
        window.portEvent(Lv2Ports::firstParameter + i, sizeof(float), 0, &hostPorts[i]);
    dispatchPendingMessages();
    window.idle();
    EXPECT_FLOAT_EQ(parameter(processor, "p1").value.load(), 0.7f);
    EXPECT_FLOAT_EQ(parameter(processor, "pregain").value.load(), 4.5f);
    EXPECT_FLOAT_EQ(host.written(portOf("p1")), 0.7f);
    EXPECT_FLOAT_EQ(host.written(portOf("pregain")), 4.5f);
    EXPECT_EQ(host.writes.size(), 2u);

    const float tone = 0.2f;
    window.portEvent(portOf("p1"), sizeof tone, 0, &tone);
    dispatchPendingMessages();
    window.idle();
    EXPECT_FLOAT_EQ(parameter(processor, "p1").value.load(), tone);
    EXPECT_EQ(host.writes[portOf("p1")].size(), 1u);
}

TEST(Lv2EditorWindowTest, TheHostLearnsTheSizeAndTheScale)
{
    OpenWindow open;
    ASSERT_FALSE(open.host.sizes.empty());
    const auto [width, height] = open.host.sizes.back();
    EXPECT_EQ(width, open.window.getChildComponent(0)->getWidth());
    EXPECT_EQ(height, open.window.getChildComponent(0)->getHeight());
    open.window.setScale(2.0f);
    EXPECT_EQ(open.host.sizes.back(), std::make_pair(2 * width, 2 * height));
    EXPECT_EQ(open.window.getWidth(), 2 * width);
}
