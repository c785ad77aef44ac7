#pragma once

// Names and numbers of the saved state; hosts keep projects with these, so they never change.
namespace StateFormat
{
inline constexpr const char* treeType = "TheGrindleVelmora";
inline constexpr const char* versionAttribute = "plugin_version";
// The drive stage: "1" the four-times stage, "0" the base path. Every state names it; states
// saved before it existed lack it and play the base path they were made with, as does any other
// text, which no build wrote.
inline constexpr const char* oversamplingAttribute = "oversampling";
// The editor's settings sit beside the parameters in an element of their own, written only when
// the editor is not at its design size: its size in percent.
inline constexpr const char* editorElement = "EDITOR";
inline constexpr const char* editorSizeAttribute = "size";
inline constexpr int pluginVersion = 1;
// A state holds its root and one element per parameter; a block whose text opens more elements
// than this is none of ours.
inline constexpr int maxElements = 256;
} // namespace StateFormat
