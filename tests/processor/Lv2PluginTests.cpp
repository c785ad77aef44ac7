// The LV2 entry's plug-in as a host drives it: control ports, block sizes, latency, state.

#include "AllocationCounter.h"

#include "processor/FlexyParameter.h"
#include "processor/ParameterLayout.h"
#include "processor/TheGrindleAudioProcessor.h"
#include "processor/lv2/Lv2Plugin.h"
#include "processor/lv2/Lv2Ports.h"

#include <lv2/atom/atom.h>

#include <ProductIdentity.h>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace
{
// The host's side: a URID map, the ports' memory and a saved state.
struct Host
{
    static LV2_URID mapUri(LV2_URID_Map_Handle handle, const char* uri)
    {
        auto& uris = *static_cast<std::vector<std::string>*>(handle);
        for (std::size_t i = 0; i < uris.size(); ++i)
            if (uris[i] == uri)
                return static_cast<LV2_URID>(i + 1);
        uris.emplace_back(uri);
        return static_cast<LV2_URID>(uris.size());
    }

    explicit Host(double rate, int maximumBlock = 512)
    {
        for (std::uint32_t i = 0; i < Lv2Ports::parameterCount; ++i)
            controls[i] = parameterTable[i].defaultValue;
        plugin = std::make_unique<Lv2Plugin>(rate, maximumBlock, &map);
        for (std::uint32_t i = 0; i < Lv2Ports::parameterCount; ++i)
            plugin->connect(Lv2Ports::firstParameter + i, &controls[i]);
        plugin->connect(Lv2Ports::enabled, &enabled);
        plugin->connect(Lv2Ports::latency, &latency);
        plugin->activate();
    }

    float& control(const char* id)
    {
        for (std::uint32_t i = 0; i < Lv2Ports::parameterCount; ++i)
            if (std::string(parameterTable[i].id) == id)
                return controls[i];
        throw std::runtime_error(id);
    }

    float held(const char* id)
    {
        return findFlexyParameter(plugin->processor().parameters, id)->value.load();
    }

    // Runs `length` samples of both channels in place.
    void run(float* left, float* right, std::uint32_t length)
    {
        plugin->connect(Lv2Ports::audioIn1, left);
        plugin->connect(Lv2Ports::audioOut1, left);
        plugin->connect(Lv2Ports::audioIn2, right);
        plugin->connect(Lv2Ports::audioOut2, right);
        plugin->run(length);
    }

    void runSilence(std::uint32_t length)
    {
        std::vector<float> left(length), right(length);
        run(left.data(), right.data(), length);
    }

    static LV2_State_Status store(LV2_State_Handle handle, std::uint32_t key, const void* value,
                                  std::size_t size, std::uint32_t type, std::uint32_t)
    {
        auto& saved = static_cast<Host*>(handle)->saved;
        saved[key] = {std::string(static_cast<const char*>(value), size), type};
        return LV2_STATE_SUCCESS;
    }

    static const void* retrieve(LV2_State_Handle handle, std::uint32_t key, std::size_t* size,
                                std::uint32_t* type, std::uint32_t* flags)
    {
        auto& saved = static_cast<Host*>(handle)->saved;
        const auto found = saved.find(key);
        if (found == saved.end())
            return nullptr;
        *size = found->second.first.size();
        *type = found->second.second;
        *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
        return found->second.first.data();
    }

    LV2_URID urid(const std::string& uri) { return mapUri(&uris, uri.c_str()); }

    // The parameter values the saved block holds.
    std::map<std::string, float> savedValues()
    {
        const auto& text =
            saved.at(urid(std::string(ProductIdentity::lv2Uri) + ":StateString")).first;
        juce::MemoryBlock block;
        EXPECT_TRUE(block.fromBase64Encoding(juce::String(text.c_str())));
        const auto xml = juce::AudioProcessor::getXmlFromBinary(block.getData(),
                                                                static_cast<int>(block.getSize()));
        std::map<std::string, float> values;
        if (xml != nullptr)
            for (auto* child : xml->getChildWithTagNameIterator("PARAM"))
                values[child->getStringAttribute("id").toStdString()] =
                    static_cast<float>(child->getDoubleAttribute("value"));
        return values;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    std::vector<std::string> uris;
    LV2_URID_Map map{&uris, mapUri};
    std::array<float, Lv2Ports::parameterCount> controls{};
    float enabled = 1.0f;
    float latency = -1.0f;
    std::unique_ptr<Lv2Plugin> plugin;
    std::map<std::uint32_t, std::pair<std::string, std::uint32_t>> saved;
};

std::vector<float> guitar(std::size_t length, float phase)
{
    std::vector<float> samples(length);
    juce::Random random(7);
    for (std::size_t i = 0; i < length; ++i)
        samples[i] = 0.4f * std::sin(0.031f * static_cast<float>(i) + phase) +
                     0.05f * (random.nextFloat() - 0.5f);
    return samples;
}

const std::map<std::string, float> moved = {
    {"pregain", 4.5f}, {"postgain", -2.25f}, {"drywet", 85.0f}, {"pbypass", 0.0f},
    {"p0", 0.8f},      {"p1", 0.3f},         {"p2", 0.7f}};
} // namespace

// Hosts without a bounded block length send blocks of any size, longer than they announced too:
// the output is the same sample for sample, no block allocates, and the latency port reports the
// processor's latency from the first block on.
TEST(Lv2Plugin, AnyBlockSizesGiveTheSameOutputWithoutAllocating)
{
    for (const double rate : {44100.0, 48000.0, 96000.0})
    {
        SCOPED_TRACE(rate);
        Host steady(rate), varying(rate);
        for (auto* host : {&steady, &varying})
            for (const auto& [id, value] : moved)
                host->control(id.c_str()) = value;
        const std::size_t length = 20000;
        auto left = guitar(length, 0.0f), right = guitar(length, 1.0f);
        auto left2 = left, right2 = right;

        for (std::size_t at = 0; at < length; at += 512)
            steady.run(left.data() + at, right.data() + at,
                       static_cast<std::uint32_t>(std::min<std::size_t>(512, length - at)));
        long allocations = 0;
        const std::size_t sizes[] = {1, 7, 512, 0, 2000, 333, 4096};
        for (std::size_t at = 0, i = 0; at < length; ++i)
        {
            const auto n = std::min(sizes[i % std::size(sizes)], length - at);
            const AllocationCounter counter;
            varying.run(left2.data() + at, right2.data() + at, static_cast<std::uint32_t>(n));
            allocations += counter.count();
            at += n;
        }
        EXPECT_EQ(allocations, 0);
        EXPECT_EQ(left, left2);
        EXPECT_EQ(right, right2);
        EXPECT_EQ(varying.latency,
                  static_cast<float>(varying.plugin->processor().getLatencySamples()));
        for (const auto& [id, value] : moved)
            EXPECT_FLOAT_EQ(varying.held(id.c_str()), value) << id;
    }
}

// A port hands its value over when the host moves it, and only then: a value the editor set stays
// while the host's port keeps its old value.
TEST(Lv2Plugin, ControlsReachTheParametersOnlyWhenTheHostMovesThem)
{
    Host host(48000.0);
    host.control("p0") = 0.3f;
    host.runSilence(64);
    EXPECT_FLOAT_EQ(host.held("p0"), 0.3f);

    auto* gain = findFlexyParameter(host.plugin->processor().parameters, "p0");
    gain->setValueNotifyingHost(gain->range.convertTo0to1(0.9f));
    host.runSilence(64);
    EXPECT_FLOAT_EQ(host.held("p0"), 0.9f);

    host.control("p0") = 0.4f;
    host.runSilence(64);
    EXPECT_FLOAT_EQ(host.held("p0"), 0.4f);
    // Out of range and between steps, as a host's generic slider may send it.
    host.control("p0") = 1.7f;
    host.control("drywet") = 33.333f;
    host.runSilence(64);
    EXPECT_FLOAT_EQ(host.held("p0"), 1.0f);
    EXPECT_FLOAT_EQ(host.held("drywet"), 33.33f);
}

// What the host moved is in the state it saves, in the block the VST3 saves, and comes back in a
// new instance whose ports the host restores with it.
TEST(Lv2Plugin, TheSavedStateHoldsTheHostsValuesAndComesBack)
{
    Host first(48000.0);
    for (const auto& [id, value] : moved)
        first.control(id.c_str()) = value;
    first.runSilence(64);
    ASSERT_EQ(first.plugin->save(Host::store, &first), LV2_STATE_SUCCESS);
    for (const auto& [id, value] : moved)
        EXPECT_FLOAT_EQ(first.savedValues().at(id), value) << id;

    Host second(48000.0);
    second.saved = first.saved;
    second.uris = first.uris;
    second.controls = first.controls;
    ASSERT_EQ(second.plugin->restore(Host::retrieve, &second), LV2_STATE_SUCCESS);
    second.runSilence(64);
    for (const auto& [id, value] : moved)
        EXPECT_FLOAT_EQ(second.held(id.c_str()), value) << id;
}

// The state that the LV2 built by JUCE's client saved in an Ardour session, whose host restores no
// port values for the parameters: the plug-in keeps every value the state held.
TEST(Lv2Plugin, AStateSavedBeforeThePortsExistedKeepsItsValues)
{
    const auto turtle = juce::File(GRINDLE_LV2_LEGACY_STATE).loadFileAsString();
    const auto literal = turtle.fromFirstOccurrenceOf(":StateString> \"", false, false)
                             .upToFirstOccurrenceOf("\"", false, false);
    ASSERT_TRUE(literal.isNotEmpty());

    // Restored before the first block, as a host opening a session restores it.
    Host host(48000.0);
    const auto text = literal.toStdString();
    host.saved[host.urid(std::string(ProductIdentity::lv2Uri) + ":StateString")] = {
        std::string(text.c_str(), text.size() + 1), host.urid(LV2_ATOM__String)};
    ASSERT_EQ(host.plugin->restore(Host::retrieve, &host), LV2_STATE_SUCCESS);
    host.runSilence(64);
    host.runSilence(64);
    const std::map<std::string, float> legacy = {
        {"pregain", 4.5f}, {"postgain", -2.25f}, {"drywet", 85.0f}, {"pbypass", 1.0f},
        {"p0", 0.3f},      {"p1", 0.7f},         {"p2", 0.6f}};
    for (const auto& [id, value] : legacy)
        EXPECT_FLOAT_EQ(host.held(id.c_str()), value) << id;

    // The host's next move of a control is taken as ever.
    host.control("p1") = 0.2f;
    host.runSilence(64);
    EXPECT_FLOAT_EQ(host.held("p1"), 0.2f);
}
