#pragma once

#include <string>

// A shared library opened the way a VST3 host opens a module binary.
class ModuleLibrary
{
public:
    explicit ModuleLibrary(const std::string& path);
    ~ModuleLibrary();
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    bool isOpen() const { return handle != nullptr; }
    const std::string& error() const { return lastError; }
    void* nativeHandle() const { return handle; }
    // The exported function, or null with the reason in error().
    void* symbol(const char* name);

private:
    void* handle = nullptr;
    std::string lastError;
};
