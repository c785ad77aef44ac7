/*
 * Opens a shared library by path, looks up its exports and closes it on destruction, through the
 * Windows loader or dlopen. A failed open leaves the handle null and the reason in lastError, so
 * callers check isOpen() before asking for a symbol.
 */
#include "ModuleLibrary.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#ifdef _WIN32
ModuleLibrary::ModuleLibrary(const std::string& path)
{
    handle = reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
    if (handle == nullptr)
        lastError =
            "LoadLibrary failed for " + path + " (error " + std::to_string(GetLastError()) + ")";
}

ModuleLibrary::~ModuleLibrary()
{
    if (handle != nullptr)
        FreeLibrary(reinterpret_cast<HMODULE>(handle));
}

void* ModuleLibrary::symbol(const char* name)
{
    auto* address =
        reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle), name));
    if (address == nullptr)
        lastError = std::string("no exported ") + name;
    return address;
}
#else
ModuleLibrary::ModuleLibrary(const std::string& path)
{
    // RTLD_NOW makes an unresolved function fail here rather than at its first call; RTLD_LOCAL
    // keeps the module's symbols out of later loads.
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        lastError = dlerror();
}

ModuleLibrary::~ModuleLibrary()
{
    if (handle != nullptr)
        dlclose(handle);
}

void* ModuleLibrary::symbol(const char* name)
{
    auto* address = dlsym(handle, name);
    if (address == nullptr)
        lastError = std::string("no exported ") + name;
    return address;
}
#endif
