// The shipped weight blobs against outputs written by the training code.

#include "PedalChain.h"
#include "TestModels.h"
#include "network/GruModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace grindle
{
namespace
{

// A missing file fails the test that needs it, saying which: the blobs and the references are
// the training code's (tools/model), the chain's bits this test's own (see below).
std::vector<char> readFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.is_open()) << "cannot read " << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<float> readFloats(const char* path)
{
    const auto bytes = readFile(path);
    std::vector<float> floats(bytes.size() / sizeof(float));
    std::memcpy(floats.data(), bytes.data(), floats.size() * sizeof(float));
    return floats;
}

// Rows of three little-endian floats: audio input, conditioning value, expected output.
template <int H> void checkAgainstReference(const char* blobPath, const char* referencePath)
{
    SCOPED_TRACE(referencePath);
    const auto blob = readFile(blobPath);
    GruModel<H> model;
    ASSERT_TRUE(model.loadWeights(blob.data(), static_cast<int>(blob.size())));

    const auto rows = readFloats(referencePath);
    ASSERT_EQ(rows.size() % 3, 0u);
    ASSERT_GT(rows.size(), 0u);
    int failures = 0;
    for (std::size_t r = 0; r + 2 < rows.size(); r += 3)
    {
        const float y = model.forward(rows[r], rows[r + 1]);
        if (!(std::abs(y - rows[r + 2]) <= 1e-4f) && ++failures <= 5)
            ADD_FAILURE() << "row " << r / 3 << ": " << y << " expected " << rows[r + 2];
    }
    EXPECT_EQ(failures, 0);
}

TEST(TrainedModelTest, DriveMatchesTheTrainingCode)
{
    checkAgainstReference<32>(GRINDLE_DRIVE_BLOB, GRINDLE_DRIVE_REFERENCE);
}

TEST(TrainedModelTest, ToneMatchesTheTrainingCode)
{
    checkAgainstReference<16>(GRINDLE_TONE_BLOB, GRINDLE_TONE_REFERENCE);
}

// The drive network's rows are at four times the model rate, as the oversampled stage runs it;
// its tone network's at the model rate.
TEST(TrainedModelTest, OversampledStageMatchesTheTrainingCode)
{
    checkAgainstReference<16>(GRINDLE_DRIVE_X4_BLOB, GRINDLE_DRIVE_X4_REFERENCE);
    checkAgainstReference<16>(GRINDLE_TONE_X4_BLOB, GRINDLE_TONE_X4_REFERENCE);
}

// A chain with all four shipped networks.
void loadShipped(PedalChain& chain)
{
    const auto drive = readFile(GRINDLE_DRIVE_BLOB);
    const auto tone = readFile(GRINDLE_TONE_BLOB);
    const auto driveX4 = readFile(GRINDLE_DRIVE_X4_BLOB);
    const auto toneX4 = readFile(GRINDLE_TONE_X4_BLOB);
    ASSERT_TRUE(chain.loadWeights(drive.data(), static_cast<int>(drive.size()), tone.data(),
                                  static_cast<int>(tone.size())));
    ASSERT_TRUE(chain.loadOversampledStage(driveX4.data(), static_cast<int>(driveX4.size()),
                                           toneX4.data(), static_cast<int>(toneX4.size())));
}

// The fused chain of the shipped networks from a zero state, in blocks of uneven length, over the
// drive rows' audio with both row sets' conditioning values.
std::vector<float> chainOutputs(SimdLevel level)
{
    const auto driveBlob = readFile(GRINDLE_DRIVE_BLOB);
    const auto toneBlob = readFile(GRINDLE_TONE_BLOB);
    DriveModel drive;
    ToneModel tone;
    EXPECT_TRUE(drive.loadWeights(driveBlob.data(), static_cast<int>(driveBlob.size())));
    EXPECT_TRUE(tone.loadWeights(toneBlob.data(), static_cast<int>(toneBlob.size())));
    const auto driveRows = readFloats(GRINDLE_DRIVE_REFERENCE);
    const auto toneRows = readFloats(GRINDLE_TONE_REFERENCE);
    const std::size_t n = std::min(driveRows.size(), toneRows.size()) / 3;
    std::vector<float> input(n), driveCondition(n), toneCondition(n), output(n);
    for (std::size_t r = 0; r < n; ++r)
    {
        input[r] = driveRows[3 * r];
        driveCondition[r] = driveRows[3 * r + 1];
        toneCondition[r] = toneRows[3 * r + 1];
    }
    const ChainStepFunction chain = chainStepFor(level);
    const std::size_t lengths[] = {1, 64, 7, 90, 2, 33};
    for (std::size_t first = 0, k = 0; first < n; ++k)
    {
        const std::size_t count = std::min(lengths[k % std::size(lengths)], n - first);
        chain(drive.view(), tone.view(),
              {input.data() + first, driveCondition.data() + first, toneCondition.data() + first,
               output.data() + first, static_cast<int>(count)});
        first += count;
    }
    return output;
}

// Every level on every processor gives the bits in the fixture, which the scalar level wrote on
// x86-64: run this test with GRINDLE_WRITE_CHAIN_BITS set to the fixture's path to write it
// again (after retraining, say).
TEST(TrainedModelTest, ChainGivesTheCommittedBitsAtEveryLevel)
{
    if (const char* path = std::getenv("GRINDLE_WRITE_CHAIN_BITS"))
    {
        const auto outputs = chainOutputs(SimdLevel::scalar);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(outputs.data()),
                   static_cast<std::streamsize>(outputs.size() * sizeof(float)));
        GTEST_SKIP() << "wrote " << path;
    }
    const auto expected = readFloats(GRINDLE_CHAIN_BITS);
    ASSERT_GT(expected.size(), 0u);
    for (const auto level : test::supportedLevels())
    {
        SCOPED_TRACE(test::levelName(level));
        const auto outputs = chainOutputs(level);
        ASSERT_EQ(outputs.size(), expected.size());
        int mismatches = 0;
        for (std::size_t i = 0; i < outputs.size(); ++i)
            if (!test::sameBits(outputs[i], expected[i]) && ++mismatches <= 3)
                ADD_FAILURE() << "sample " << i << ": " << outputs[i] << " expected "
                              << expected[i];
        EXPECT_EQ(mismatches, 0);
    }
}

// A reset starts both networks where a long silence leaves them, for every knob setting: silence
// in then gives the resting output from the first sample, with no drift that would sound as a
// thump. Off the 0.01 steps of the knobs too.
TEST(TrainedModelTest, ResetStartsTheNetworksAtRest)
{
    PedalChain chain;
    loadShipped(chain);
    std::vector<float> knobs;
    for (int k = 0; k <= 10; ++k)
        knobs.push_back(0.1f * static_cast<float>(k));
    knobs.push_back(0.333f);
    knobs.push_back(0.777f);
    std::vector<float> silence(44100);
    for (const bool oversampled : {false, true})
        for (const float gain : knobs)
            for (const float toneKnob : knobs)
            {
                chain.setOversampled(oversampled);
                chain.reset(gain, toneKnob, 1.0f);
                const float resting = chain.restingOutput();
                std::fill(silence.begin(), silence.end(), 0.0f);
                chain.process(silence.data(), static_cast<int>(silence.size()),
                              [&] {
                                  return PedalChain::Knobs{gain, toneKnob, 1.0f};
                              });
                float furthest = 0.0f;
                for (const float s : silence)
                    furthest = std::max(furthest, std::abs(s - resting));
                ASSERT_LE(furthest, 1e-4f)
                    << "gain " << gain << " tone " << toneKnob << " oversampled " << oversampled;
            }
}

// The energy between the harmonics of a steady tone over the energy in them, in dB. The tone sits
// exactly on a bin of the transform and the chain has settled, so that every harmonic and every
// harmonic folded back at the sample rate lands on a bin of its own: no window is needed.
double inharmonicDb(const std::vector<float>& y, int toneBin)
{
    const int n = static_cast<int>(y.size());
    double harmonic = 0.0, inharmonic = 0.0;
    for (int k = 1; k < n / 2; ++k)
    {
        double re = 0.0, im = 0.0;
        for (int i = 0; i < n; ++i)
        {
            const double phase =
                2.0 * M_PI * static_cast<double>((static_cast<long>(k) * i) % n) / n;
            re += y[static_cast<std::size_t>(i)] * std::cos(phase);
            im -= y[static_cast<std::size_t>(i)] * std::sin(phase);
        }
        (k % toneBin == 0 ? harmonic : inharmonic) += re * re + im * im;
    }
    return 10.0 * std::log10(inharmonic / harmonic);
}

// A loud 4 kHz note at full Gain: its harmonics above 22 kHz fold back into the band at the model
// rate; the oversampled drive stage keeps most of them out.
TEST(TrainedModelTest, OversampledDriveFoldsBackLess)
{
    constexpr int length = 4096, toneBin = 372; // 4005.2 Hz
    PedalChain chain;
    loadShipped(chain);
    double ratio[2] = {};
    for (const bool oversampled : {false, true})
    {
        chain.setOversampled(oversampled);
        chain.reset(1.0f, 0.5f, 1.0f);
        std::vector<float> y(3 * length);
        for (std::size_t i = 0; i < y.size(); ++i)
            y[i] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * toneBin *
                                                      static_cast<double>(i % length) / length));
        chain.process(y.data(), static_cast<int>(y.size()),
                      [] {
                          return PedalChain::Knobs{1.0f, 0.5f, 1.0f};
                      });
        ratio[oversampled] = inharmonicDb(std::vector<float>(y.end() - length, y.end()), toneBin);
    }
    RecordProperty("plain_db", std::to_string(ratio[0]));
    RecordProperty("oversampled_db", std::to_string(ratio[1]));
    // The shipped networks measured -15.5 dB plain and -44.9 dB oversampled.
    EXPECT_LT(ratio[0], -14.5);
    EXPECT_LT(ratio[1], -43.9) << ratio[0] << " dB plain";
}

} // namespace
} // namespace grindle
