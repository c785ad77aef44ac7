#pragma once

// Names and numbers of the saved state; hosts keep projects with these, so they never change.
namespace StateFormat
{
inline constexpr const char* treeType = "TheGrindleVelmora";
inline constexpr const char* versionAttribute = "plugin_version";
inline constexpr int pluginVersion = 1;
// A state holds its root and one element per parameter; a block whose text opens more elements
// than this is none of ours.
inline constexpr int maxElements = 256;
} // namespace StateFormat
