// Runs one channel of the pedal with the shipped networks over SAMPLES samples of a slow sine, at
// one instruction set and drive stage, for counting the instructions it executes (under qemu's
// counter on ARM, valgrind on x86): two runs of different lengths differ by the cost of the extra
// samples alone, the loading and reset taken out.
//   grindle-chain-run LEVEL STAGE SAMPLES    LEVEL scalar|sse2|avx2|avx512|neon, STAGE base|x4

#include "PedalChain.h"
#include "TestModels.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

std::vector<char> readFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int fail(const std::string& message)
{
    std::fprintf(stderr, "grindle-chain-run: %s\n", message.c_str());
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace grindle;
    if (argc != 4)
        return fail("usage: grindle-chain-run LEVEL base|x4 SAMPLES");
    const std::string levelName = argv[1], stage = argv[2];
    const int samples = std::atoi(argv[3]);
    const SimdLevel* level = nullptr;
    for (const auto& l : test::allLevels)
        if (levelName == test::levelName(l))
            level = &l;
    if (level == nullptr || (stage != "base" && stage != "x4") || samples < 1)
        return fail("usage: grindle-chain-run LEVEL base|x4 SAMPLES");

    PedalChain chain;
    if (!chain.useSimdLevel(*level))
        return fail(levelName + " does not run on this processor");
    const auto drive = readFile(GRINDLE_DRIVE_BLOB);
    const auto tone = readFile(GRINDLE_TONE_BLOB);
    const auto driveX4 = readFile(GRINDLE_DRIVE_X4_BLOB);
    const auto toneX4 = readFile(GRINDLE_TONE_X4_BLOB);
    if (!chain.loadWeights(drive.data(), static_cast<int>(drive.size()), tone.data(),
                           static_cast<int>(tone.size())) ||
        !chain.loadOversampledStage(driveX4.data(), static_cast<int>(driveX4.size()), toneX4.data(),
                                    static_cast<int>(toneX4.size())))
        return fail("the shipped networks did not load");
    chain.setOversampled(stage == "x4");
    chain.reset(0.5f, 0.5f, 1.0f);

    std::vector<float> audio(static_cast<std::size_t>(samples));
    for (int n = 0; n < samples; ++n)
        audio[static_cast<std::size_t>(n)] = 0.5f * std::sin(0.01f * static_cast<float>(n));
    chain.process(audio.data(), samples, [] { return PedalChain::Knobs{0.7f, 0.4f, 0.9f}; });
    double sum = 0.0;
    for (const float s : audio)
        sum += s;
    std::printf("%s %s %d samples, sum %.6f\n", levelName.c_str(), stage.c_str(), samples, sum);
    return 0;
}
