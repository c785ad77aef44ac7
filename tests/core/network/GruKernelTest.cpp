// Every instruction-set path against the scalar reference, bit for bit, over long random runs.

#include "network/GruKernels.h"
#include "TestModels.h"

#include <gtest/gtest.h>

#if defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

namespace grindle
{
namespace
{

// Flush-to-zero and denormals-are-zero, as the plug-in runs its blocks; restored on exit.
class ScopedFlushToZero
{
public:
    // Reads the control word before changing it, so that the destructor can put back the caller's
    // mode, also when a failed ASSERT leaves the test function early.
    explicit ScopedFlushToZero(bool on) : saved(read())
    {
        if (on)
            write(saved | flushBits);
    }
    ~ScopedFlushToZero() { write(saved); }

private:
#if defined(__x86_64__) || defined(_M_X64)
    using Bits = unsigned;
    static constexpr Bits flushBits = 0x8040;
    static Bits read()
    {
        return _mm_getcsr();
    }
    static void write(Bits bits)
    {
        _mm_setcsr(bits);
    }
#elif defined(__aarch64__)
    using Bits = std::uint64_t;
    static constexpr Bits flushBits = Bits{1} << 24; // FZ: denormal inputs and results
    static Bits read()
    {
        Bits bits;
        __asm__ volatile("mrs %0, fpcr" : "=r"(bits));
        return bits;
    }
    static void write(Bits bits)
    {
        __asm__ volatile("msr fpcr, %0" : : "r"(bits));
    }
#else
#error "no flush-to-zero control for this processor"
#endif
    Bits saved;
};

// Values where two implementations could part ways: signed zeros, denormals, which depend on the
// flush mode, the clamp edges at 9 and 88.37627, and magnitudes far past them. The tests inject
// NaN separately, since it calls for a restart of the state.
const float specialInputs[] = {
    0.0f,   -0.0f,   1e-40f, -1e-40f,   9.0f,
    -9.0f,  17.0f,   -17.0f, 88.37627f, -88.37627f,
    100.0f, -100.0f, 1e30f,  -1e30f,    std::numeric_limits<float>::infinity()};

// Steps the model and the scalar reference side by side on one input stream and compares the
// output and the whole hidden state after each sample. Both carry their state forward, so a
// differing bit can also feed into later steps.
template <int H>
void compareWithReference(SimdLevel level, float weightScale, bool flushToZero, unsigned seed)
{
    SCOPED_TRACE(testing::Message() << "H=" << H << " " << test::levelName(level) << " scale="
                                    << weightScale << " ftz=" << flushToZero << " seed=" << seed);
    // Covers the reference as well as the kernel, because both must flush the same denormals for
    // their bits to agree.
    ScopedFlushToZero ftz(flushToZero);
    std::mt19937 rng(seed);
    const auto blob = test::randomBlob<H>(rng, weightScale);
    GruModel<H> model;
    ASSERT_TRUE(model.useSimdLevel(level));
    ASSERT_TRUE(test::load(model, blob));
    reference::ScalarGru<H> ref;
    ref.load(blob);

    std::uniform_real_distribution<float> audio(-2.0f, 2.0f);
    std::uniform_real_distribution<float> knob(0.0f, 1.0f);
    std::uniform_int_distribution<int> pick(0, 99);
    int mismatches = 0;
    for (int n = 0; n < 6000; ++n)
    {
        float x0 = audio(rng);
        // p runs from 0 to 99: below 6 picks a special value, 6 gives a NaN audio input if n is a
        // multiple of 7, and 7 a NaN knob if n is a multiple of 5. Over 6000 steps that makes
        // roughly 20 NaNs, with long finite runs between them.
        const int p = pick(rng);
        if (p < 6)
            x0 = specialInputs[pick(rng) % std::size(specialInputs)];
        else if (p == 6 && n % 7 == 0)
            x0 = std::numeric_limits<float>::quiet_NaN();
        const float x1 =
            (p == 7 && n % 5 == 0) ? std::numeric_limits<float>::quiet_NaN() : knob(rng);

        const float fast = model.forward(x0, x1);
        const float slow = ref.forward(x0, x1);
        if (!test::sameBits(fast, slow) && ++mismatches <= 3)
            ADD_FAILURE() << "step " << n << ": " << fast << " vs reference " << slow;
        // The output is one weighted sum, in which a differing state bit can round away, so the
        // units are compared one by one.
        for (int i = 0; i < H; ++i)
            if (!test::sameBits(model.hiddenState()(i), ref.h[i]) && ++mismatches <= 3)
                ADD_FAILURE() << "step " << n << " state " << i;

        // After a NaN both must be NaN; start both afresh to keep exercising finite values.
        if (std::isnan(slow))
        {
            EXPECT_TRUE(std::isnan(fast));
            model.resetState();
            ref.h.fill(0.0f);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// A scale of 40 can drive the sums past the clamps, which small weights rarely do. Each run takes
// a new seed: the first level uses 1 to 16, the next 17 to 32.
TEST(GruKernel, EveryPathEqualsTheScalarReference)
{
    unsigned seed = 1;
    for (auto level : test::supportedLevels())
        for (float scale : {0.05f, 0.4f, 2.0f, 40.0f})
            for (bool ftz : {false, true})
            {
                compareWithReference<32>(level, scale, ftz, seed++);
                compareWithReference<16>(level, scale, ftz, seed++);
            }
}

// The fused drive-then-tone run, over blocks of random length, against both networks stepped
// one sample at a time by the scalar reference; with two channels, each of its own weights and
// input, run side by side.
struct ChainChannel
{
    DriveModel drive;
    ToneModel tone;
    reference::ScalarGru<32> refDrive;
    reference::ScalarGru<16> refTone;
    // Per sample: audio in, the drive network's second input, the tone network's second input and
    // the chain's output.
    std::vector<float> x, g, t, y;
    // Hands out raw pointers into the vectors, so call it after they are resized; the next resize
    // may leave the block dangling.
    ChainBlock block() { return {x.data(), g.data(), t.data(), y.data(), static_cast<int>(x.size())}; }
};

// Runs the kernel over a whole block, then steps the reference through the same inputs and
// compares outputs. Hidden states are not compared directly, but they carry over from block to
// block, so an error there can show in later samples.
void compareChainWithReference(SimdLevel level, int channelCount, float weightScale,
                               unsigned seed)
{
    SCOPED_TRACE(testing::Message() << test::levelName(level) << " channels=" << channelCount
                                    << " scale=" << weightScale);
    std::mt19937 rng(seed);
    ChainChannel channels[2];
    for (int c = 0; c < channelCount; ++c)
    {
        const auto driveBlob = test::randomBlob<32>(rng, weightScale);
        const auto toneBlob = test::randomBlob<16>(rng, weightScale);
        ASSERT_TRUE(test::load(channels[c].drive, driveBlob));
        ASSERT_TRUE(test::load(channels[c].tone, toneBlob));
        channels[c].refDrive.load(driveBlob);
        channels[c].refTone.load(toneBlob);
    }
    // The level enters only through these lookups. The models are not switched to it here; they
    // supply weights and state through view().
    const ChainStepFunction chain = chainStepFor(level);
    const auto pair = pairKernelsFor(level).chain;

    std::uniform_real_distribution<float> audio(-2.0f, 2.0f);
    std::uniform_real_distribution<float> knob(0.0f, 1.0f);
    std::uniform_int_distribution<int> length(1, 90);
    std::uniform_int_distribution<int> pick(0, 199);
    int mismatches = 0;
    for (int b = 0; b < 150; ++b)
    {
        const auto n = static_cast<std::size_t>(length(rng));
        for (int c = 0; c < channelCount; ++c)
        {
            auto& ch = channels[c];
            for (auto* v : {&ch.x, &ch.g, &ch.t, &ch.y})
                v->resize(n);
            for (std::size_t i = 0; i < n; ++i)
            {
                const int p = pick(rng);
                // p of 0 to 3 maps to entries 0, 3, 6 and 9: 0, -1e-40, 17 and -88.37627.
                ch.x[i] = p < 4 ? specialInputs[static_cast<std::size_t>(p * 3) %
                                                std::size(specialInputs)]
                                : audio(rng);
                if (p == 4 && b % 9 == 0)
                    ch.x[i] = std::numeric_limits<float>::quiet_NaN();
                ch.g[i] = knob(rng);
                ch.t[i] = knob(rng);
            }
        }
        // Weights and inputs differ between the channels, so a value taken from the wrong one
        // would show as a mismatch.
        if (channelCount == 2)
            pair(channels[0].drive.view(), channels[0].tone.view(), channels[0].block(),
                 channels[1].drive.view(), channels[1].tone.view(), channels[1].block());
        else
            chain(channels[0].drive.view(), channels[0].tone.view(), channels[0].block());
        for (int c = 0; c < channelCount; ++c)
        {
            auto& ch = channels[c];
            for (std::size_t i = 0; i < n; ++i)
            {
                const float expected = ch.refTone.forward(ch.refDrive.forward(ch.x[i], ch.g[i]),
                                                          ch.t[i]);
                if (!test::sameBits(ch.y[i], expected) && ++mismatches <= 3)
                    ADD_FAILURE() << "block " << b << " channel " << c << " sample " << i << ": "
                                  << ch.y[i] << " vs " << expected;
            }
            // A NaN stays in the state until a reset, so one from anywhere in the block still
            // shows at the last sample. Without the restart, later blocks would compare NaN with
            // NaN, which sameBits accepts, and test nothing.
            if (std::isnan(ch.y.back()))
            {
                ch.drive.resetState();
                ch.tone.resetState();
                ch.refDrive.h.fill(0.0f);
                ch.refTone.h.fill(0.0f);
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(GruKernel, FusedChainEqualsTheScalarReference)
{
    unsigned seed = 100;
    for (auto level : test::supportedLevels())
        for (int channelCount : {1, 2})
            for (float scale : {0.05f, 0.4f, 2.0f, 40.0f})
                compareChainWithReference(level, channelCount, scale, seed++);
}

// A tone-sized model whose hidden units, from a zero state, hold the activations of the audio
// input x0 (with x1 = 9): unit 0 is 1 - logistic(x0), unit 1 is 1 - logistic(-x0), unit 2 is
// tanh(x0) and unit 3 is tanh(logistic(x0)) through the reset gate. Other units stay zero.
std::vector<float> activationProbeBlob()
{
    constexpr int H = 16;
    std::vector<float> blob = test::zeroBlob<H>();
    // Two weights per unit, gate after gate: the candidate gate's x1 weight for unit 0 is at 2 *
    // 16 * 2 + 0 + 1 = 65.
    const auto inputWeight = [&](int gate, int unit, int column) -> float&
    { return blob[static_cast<std::size_t>(2 * H * gate + 2 * unit + column)]; };
    const auto bias = [&](int offset, int gate, int unit) -> float&
    { return blob[static_cast<std::size_t>(offset + 3 * H * H + H * gate + unit)]; };
    constexpr int reset = 0, update = 1, candidate = 2, inputBias = 6 * H, recurrentBias = 9 * H;
    // Here z = logistic(x0), and the candidate sees only x1 = 9, where tanh is exactly 1. From h =
    // 0 the step gives z * 0 + 1 * (1 - z) = 1 - z.
    inputWeight(update, 0, 0) = 1.0f;
    inputWeight(candidate, 0, 1) = 1.0f;
    inputWeight(update, 1, 0) = -1.0f;
    inputWeight(candidate, 1, 1) = 1.0f;
    // A gate input of -100 makes z exactly 0, so the new state is the candidate itself.
    bias(inputBias, update, 2) = -100.0f;
    inputWeight(candidate, 2, 0) = 1.0f;
    inputWeight(reset, 3, 0) = 1.0f;
    bias(inputBias, update, 3) = -100.0f;
    // With no recurrent weights the reset gate scales just this bias: n = tanh(0 + r * (0 + 1)) =
    // tanh(r), with r = logistic(x0).
    bias(recurrentBias, candidate, 3) = 1.0f;
    return blob;
}

// Every level's logistic and tanh against the reference's across the whole float range: every
// 4096th bit pattern, so every exponent with 2048 mantissas, and the clamps' edges.
TEST(GruKernel, ActivationsEqualTheReferenceOverEveryExponent)
{
    const auto blob = activationProbeBlob();
    reference::ScalarGru<16> ref;
    ref.load(blob);
    std::vector<float> inputs = {88.37626f, 88.37627f, 88.3763f, 9.0f, 17.0f, 0.0f};
    for (float edge : std::vector<float>(inputs))
        inputs.push_back(-edge);
    // The counter is 64 bits wide because the bound 2^32 does not fit in 32. The loop adds 2^20
    // inputs, denormals, infinities and NaNs among them.
    for (std::uint64_t bits = 0; bits < (std::uint64_t{1} << 32); bits += 4096)
        inputs.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
    for (auto level : test::supportedLevels())
    {
        SCOPED_TRACE(test::levelName(level));
        ToneModel model;
        ASSERT_TRUE(model.useSimdLevel(level));
        ASSERT_TRUE(test::load(model, blob));
        int mismatches = 0;
        for (const float x0 : inputs)
        {
            // Each input needs a zero state: the probe's formulas hold only from there, and an
            // infinite or NaN input leaves NaN behind.
            model.resetState();
            ref.h.fill(0.0f);
            model.forward(x0, 9.0f);
            ref.forward(x0, 9.0f);
            for (int i = 0; i < 4; ++i)
                if (!test::sameBits(model.hiddenState()(i), ref.h[static_cast<std::size_t>(i)]) &&
                    ++mismatches <= 3)
                    ADD_FAILURE() << "x0 " << x0 << " unit " << i << ": "
                                  << model.hiddenState()(i) << " vs reference "
                                  << ref.h[static_cast<std::size_t>(i)];
        }
        EXPECT_EQ(mismatches, 0);
    }
}

// The other tests only show that the kernels equal the reference, so here the reference itself is
// held against known values and the standard library.
TEST(GruKernel, ActivationsHitTheirExactValues)
{
    using namespace reference;
    EXPECT_EQ(logistic(0.0f), 0.5f);
    EXPECT_EQ(logistic(17.0f), 1.0f);
    EXPECT_EQ(logistic(100.0f), 1.0f);
    // The result is 0 only if the exponential is infinite: at 88.37627 m reaches 128, the scale
    // becomes infinity and 1 / infinity is 0.
    EXPECT_EQ(logistic(-88.37627f), 0.0f);
    EXPECT_EQ(logistic(-100.0f), 0.0f);
    EXPECT_EQ(tanhRational(9.0f), 1.0f);
    EXPECT_EQ(tanhRational(-50.0f), -1.0f);
    EXPECT_TRUE(std::isnan(logistic(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_TRUE(std::isnan(tanhRational(std::numeric_limits<float>::quiet_NaN())));
    for (float v = -8.5f; v < 8.5f; v += 0.37f)
    {
        EXPECT_NEAR(logistic(v), 1.0 / (1.0 + std::exp(-double(v))), 2e-7) << v;
        EXPECT_NEAR(tanhRational(v), std::tanh(double(v)), 1e-6) << v;
    }
}

} // namespace
} // namespace grindle
