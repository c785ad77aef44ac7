#pragma once

#include <string>

// The LV2 bundle's Turtle files, written at build time from the parameter table and the port
// order, so that no range, default or name is written twice. `binary` is the plug-in library's
// file name inside the bundle.
namespace Lv2Turtle
{
std::string manifest(const std::string& binary);
std::string plugin();
std::string ui();
} // namespace Lv2Turtle
