// Writes the parameter table as JSON, for the checks written in other languages.

#include "processor/ParameterTable.h"

#include <cstdio>

// The parameter table goes to standard output as one JSON array, an object per row, with a comma
// after each row but the last. Nine significant digits let a float be read back exactly; texts are
// printed unescaped.
int main()
{
    std::printf("[\n");
    const auto count = sizeof(parameterTable) / sizeof(parameterTable[0]);
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto& p = parameterTable[i];
        std::printf(
            "  {\"id\": \"%s\", \"createdAs\": \"%s\", \"hostName\": \"%s\", "
            "\"minimum\": %.9g, \"maximum\": %.9g, \"default\": %.9g, \"unit\": \"%s\"}%s\n",
            p.id, p.createdAs, p.hostName, static_cast<double>(p.minimum),
            static_cast<double>(p.maximum), static_cast<double>(p.defaultValue), p.unit,
            i + 1 < count ? "," : "");
    }
    std::printf("]\n");
    return 0;
}
