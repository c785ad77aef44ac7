// The shipped weight blobs against outputs written by the training code.

#include "GruModel.h"
#include "PedalChain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace grindle
{
namespace
{

std::vector<char> readFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Rows of three little-endian floats: audio input, conditioning value, expected output.
template <int H> void checkAgainstReference(const char* blobPath, const char* referencePath)
{
    SCOPED_TRACE(referencePath);
    const auto blob = readFile(blobPath);
    GruModel<H> model;
    ASSERT_TRUE(model.loadWeights(blob.data(), static_cast<int>(blob.size())));

    const auto bytes = readFile(referencePath);
    ASSERT_EQ(bytes.size() % 12, 0u);
    std::vector<float> rows(bytes.size() / 4);
    std::memcpy(rows.data(), bytes.data(), bytes.size());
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

TEST(TrainedModel, DriveMatchesTheTrainingCode)
{
    checkAgainstReference<32>(GRINDLE_DRIVE_BLOB, GRINDLE_DRIVE_REFERENCE);
}

TEST(TrainedModel, ToneMatchesTheTrainingCode)
{
    checkAgainstReference<16>(GRINDLE_TONE_BLOB, GRINDLE_TONE_REFERENCE);
}

// A reset starts both networks where a long silence leaves them, for every knob setting: silence
// in then gives the resting output from the first sample, with no drift that would sound as a
// thump. Off the 0.01 steps of the knobs too.
TEST(TrainedModel, ResetStartsTheNetworksAtRest)
{
    const auto drive = readFile(GRINDLE_DRIVE_BLOB);
    const auto tone = readFile(GRINDLE_TONE_BLOB);
    PedalChain chain;
    ASSERT_TRUE(chain.loadWeights(drive.data(), static_cast<int>(drive.size()), tone.data(),
                                  static_cast<int>(tone.size())));
    std::vector<float> knobs;
    for (int k = 0; k <= 10; ++k)
        knobs.push_back(0.1f * static_cast<float>(k));
    knobs.push_back(0.333f);
    knobs.push_back(0.777f);
    std::vector<float> silence(44100);
    for (const float gain : knobs)
        for (const float toneKnob : knobs)
        {
            chain.reset(gain, toneKnob, 1.0f);
            const float resting = chain.restingOutput();
            std::fill(silence.begin(), silence.end(), 0.0f);
            chain.process(silence.data(), static_cast<int>(silence.size()),
                          [&] { return PedalChain::Knobs{gain, toneKnob, 1.0f}; });
            float furthest = 0.0f;
            for (const float s : silence)
                furthest = std::max(furthest, std::abs(s - resting));
            ASSERT_LE(furthest, 1e-4f) << "gain " << gain << " tone " << toneKnob;
        }
}

} // namespace
} // namespace grindle
