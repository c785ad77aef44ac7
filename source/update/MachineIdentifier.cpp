/*
 * Hashes the salt followed by the system's machine ID with SHA-256 and returns hex text.
 */
#include "MachineIdentifier.h"

#include <juce_cryptography/juce_cryptography.h>

namespace
{
// Keeps the identifier from matching what other programs derive from the same machine ID.
constexpr const char* salt = "com.velmora.thegrindle.update-check";

juce::String readOperatingSystemMachineId()
{
#if JUCE_WINDOWS
    // Asks for the 64-bit registry view, so that 32-bit and 64-bit builds read the same value.
    return juce::WindowsRegistry::getValue(
        "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Cryptography\\MachineGuid", {},
        juce::WindowsRegistry::WoW64_64bit);
#elif JUCE_LINUX || JUCE_BSD
    // A missing or blank file reads as empty, and the next path is tried.
    for (const auto* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"})
    {
        const auto id = juce::File(path).loadFileAsString().trim();
        if (id.isNotEmpty())
            return id;
    }
    return {};
#else
    return juce::SystemStats::getUniqueDeviceID();
#endif
}
} // namespace

juce::String getMachineIdentifier()
{
    return juce::SHA256((salt + readOperatingSystemMachineId()).toUTF8()).toHexString();
}
