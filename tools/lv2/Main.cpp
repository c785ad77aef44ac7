// Writes the LV2 bundle's Turtle files into the bundle folder given first; the second argument is
// the plug-in library's file name.

#include "processor/lv2/Lv2Turtle.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace
{
bool write(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
    return static_cast<bool>(file);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: grindle-lv2-turtle BUNDLE LIBRARY\n");
        return 2;
    }
    const std::string bundle = argv[1];
    const bool written = write(bundle + "/manifest.ttl", Lv2Turtle::manifest(argv[2])) &&
                         write(bundle + "/dsp.ttl", Lv2Turtle::plugin()) &&
                         write(bundle + "/ui.ttl", Lv2Turtle::ui());
    if (!written)
        std::fprintf(stderr, "grindle-lv2-turtle: cannot write into %s\n", bundle.c_str());
    return written ? 0 : 1;
}
