// The network's behaviour on crafted weights, and the blob loader.

#include "TestModels.h"

#include <gtest/gtest.h>

#include <limits>

namespace grindle
{
namespace
{

constexpr int H = 16;
using Model = GruModel<H>;
// Blob offsets of the fields, in floats.
constexpr int fieldBiz = 6 * H + 3 * H * H + H;
// Candidate input weights come in pairs, audio weight first, so fieldWin + 2 * i is the audio
// weight of unit i.
constexpr int fieldWin = 4 * H;
constexpr int fieldWout = 12 * H + 3 * H * H;
constexpr int fieldBout = Model::blobFloats - 1;

// The state carries over from earlier calls; a test that needs a fresh start must reset or reload
// first.
std::vector<float> outputs(Model& model, const std::vector<float>& inputs, float x1 = 0.3f)
{
    std::vector<float> out;
    for (float x : inputs)
        out.push_back(model.forward(x, x1));
    return out;
}

// The same seed gives the same inputs, so two calls can feed two models alike.
std::vector<float> someInputs(unsigned seed, int n = 300)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-1.5f, 1.5f);
    std::vector<float> in(static_cast<std::size_t>(n));
    for (auto& x : in)
        x = dist(rng);
    return in;
}

class GruModelLevelsTest : public testing::TestWithParam<SimdLevel>
{
protected:
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running, so an unsupported level is reported
        // as skipped, not passed.
        if (!isSupported(GetParam()))
            GTEST_SKIP() << "not supported by this processor";
        ASSERT_TRUE(model.useSimdLevel(GetParam()));
    }
    Model model;
};

TEST_P(GruModelLevelsTest, ConstantOutputsFromBiasOnlyWeights)
{
    // All-zero weights give z = 0.5 and n = 0, so the state stays 0 and the output is the bias
    // alone, with no rounding.
    auto blob = test::zeroBlob<H>();
    ASSERT_TRUE(test::load(model, blob));
    for (float y : outputs(model, someInputs(1)))
        ASSERT_EQ(y, 0.0f);
    EXPECT_TRUE(model.hiddenState().isZero(0.0f));

    blob[fieldBout] = 0.25f;
    ASSERT_TRUE(test::load(model, blob));
    for (float y : outputs(model, someInputs(2)))
        ASSERT_EQ(y, 0.25f);
}

TEST_P(GruModelLevelsTest, SaturatedUpdateGateFreezesTheState)
{
    std::mt19937 rng(3);
    auto blob = test::randomBlob<H>(rng, 0.5f);
    // The other terms of the gate sum reach at most 0.75 + 0.15 + 0.5 in size, so it stays above
    // 98 and z is exactly 1. The new state is then 1 * h + n * 0, and h started at 0.
    for (int i = 0; i < H; ++i)
        blob[fieldBiz + i] = 100.0f;
    ASSERT_TRUE(test::load(model, blob));
    for (float y : outputs(model, someInputs(4)))
        ASSERT_EQ(y, blob[fieldBout]);
    EXPECT_TRUE(model.hiddenState().isZero(0.0f));
}

TEST_P(GruModelLevelsTest, ClosedUpdateGatePassesTheCandidate)
{
    // z = 0 exactly (gate input -100), n = tanh(x0), output = h[0] = n.
    auto blob = test::zeroBlob<H>();
    // With z = 0 the old state drops out, which is why the inputs below can follow one another
    // without a reset.
    for (int i = 0; i < H; ++i)
    {
        blob[fieldBiz + i] = -100.0f;
        blob[fieldWin + 2 * i] = 1.0f;
    }
    blob[fieldWout] = 1.0f;
    ASSERT_TRUE(test::load(model, blob));
    for (float x : {0.5f, -0.25f, 3.0f, 9.0f, 20.0f, -1e6f})
        EXPECT_EQ(model.forward(x, 0.7f), reference::tanhRational(x)) << x;
    EXPECT_EQ(model.forward(20.0f, 0.0f), 1.0f);
    EXPECT_EQ(model.forward(-20.0f, 0.0f), -1.0f);
}

TEST_P(GruModelLevelsTest, ResetReproducesTheSameOutputs)
{
    std::mt19937 rng(5);
    ASSERT_TRUE(test::load(model, test::randomBlob<H>(rng, 1.0f)));
    const auto in = someInputs(6);
    const auto first = outputs(model, in);
    model.resetState();
    EXPECT_EQ(outputs(model, in), first);
}

TEST_P(GruModelLevelsTest, NanPoisonsTheStateUntilReset)
{
    std::mt19937 rng(7);
    ASSERT_TRUE(test::load(model, test::randomBlob<H>(rng, 1.0f)));
    const auto in = someInputs(8, 20);
    const auto fresh = outputs(model, in);
    for (bool inAudio : {true, false})
    {
        model.resetState();
        const float nan = std::numeric_limits<float>::quiet_NaN();
        // Both inputs enter every gate sum, so a NaN in either reaches all units in one step;
        // after that the old state brings it back even for finite inputs.
        EXPECT_TRUE(std::isnan(inAudio ? model.forward(nan, 0.5f) : model.forward(0.1f, nan)));
        EXPECT_TRUE(model.hiddenState().array().isNaN().all());
        for (float y : outputs(model, in))
            EXPECT_TRUE(std::isnan(y));
        model.resetState();
        EXPECT_EQ(outputs(model, in), fresh);
    }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, GruModelLevelsTest, testing::ValuesIn(test::allLevels),
                         [](const auto& info) { return std::string(test::levelName(info.param)); });

TEST(GruModelLoadTest, FieldsLandInTheirPlaces)
{
    struct Case
    {
        // The blob position set to 1; row and column say where it must land. Rows count gate * H +
        // unit: with H = 16, position 2 * H + 3 = 35 is the update gate, unit 1, column 1, hence
        // row 17.
        int index;
        int row;
        int column;
        bool recurrent;
    };
    // blob[0]: audio weight into reset unit 0; blob[6H + 1]: unit 1 into reset unit 0;
    // the first weight of W_hn: unit 0 into candidate unit 0.
    for (const auto c :
         {Case{0, 0, 0, false}, Case{1, 0, 1, false}, Case{2 * H + 3, H + 1, 1, false},
          Case{6 * H + 1, 0, 1, true}, Case{6 * H + H * H + 2 * H + 5, H + 2, 5, true},
          Case{6 * H + 2 * H * H, 2 * H, 0, true}})
    {
        auto blob = test::zeroBlob<H>();
        blob[static_cast<std::size_t>(c.index)] = 1.0f;
        Model model;
        ASSERT_TRUE(test::load(model, blob));
        const float sum = model.inputWeights().sum() + model.recurrentWeights().sum();
        const float at = c.recurrent ? model.recurrentWeights()(c.row, c.column)
                                     : model.inputWeights()(c.row, c.column);
        EXPECT_EQ(at, 1.0f) << "blob[" << c.index << "]";
        // The total shows that the weight was not also written to another cell.
        EXPECT_EQ(sum, 1.0f) << "blob[" << c.index << "]";
    }
    auto blob = test::zeroBlob<H>();
    blob[fieldBout] = -3.5f;
    Model model;
    ASSERT_TRUE(test::load(model, blob));
    EXPECT_EQ(model.outputBias(), -3.5f);
}

TEST(GruModelLoadTest, LoadingClearsTheState)
{
    std::mt19937 rng(9);
    const auto blob = test::randomBlob<H>(rng, 1.0f);
    Model model;
    ASSERT_TRUE(test::load(model, blob));
    outputs(model, someInputs(10));
    // Without a nonzero state here, the last check would pass even if loading cleared nothing.
    ASSERT_FALSE(model.hiddenState().isZero(0.0f));
    ASSERT_TRUE(test::load(model, blob));
    EXPECT_TRUE(model.hiddenState().isZero(0.0f));
}

TEST(GruModelLoadTest, RefusesAnythingButTheExactSize)
{
    std::mt19937 rng(11);
    const auto good = test::randomBlob<H>(rng, 1.0f);
    Model model, twin;
    ASSERT_TRUE(test::load(model, good));
    // The twin gets the same weights and inputs but none of the refused loads, so equal outputs at
    // the end show that a refusal leaves both weights and state untouched.
    ASSERT_TRUE(test::load(twin, good));
    outputs(model, someInputs(12, 50));
    outputs(twin, someInputs(12, 50));

    // Larger than the model: the extra bytes must not be read as weights either.
    std::vector<float> other(good.size() + 8, 7.0f);
    // DriveModel::blobBytes is far more than the 985 floats in other, so that size must be refused
    // before the data is read.
    for (int bytes : {Model::blobBytes - 4, Model::blobBytes - 1, Model::blobBytes + 4,
                      DriveModel::blobBytes, 0, -Model::blobBytes})
        EXPECT_FALSE(model.loadWeights(other.data(), bytes)) << bytes;
    EXPECT_FALSE(model.loadWeights(nullptr, Model::blobBytes));

    EXPECT_EQ(outputs(model, someInputs(13)), outputs(twin, someInputs(13)));
}

} // namespace
} // namespace grindle
