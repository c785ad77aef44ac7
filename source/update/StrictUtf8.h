#pragma once

#include <cstddef>

// Whether bytes are well-formed UTF-8 as the standard defines it: no overlong forms, no encoded
// surrogates, nothing beyond U+10FFFF, no truncated sequence. The framework's own check lets
// overlong forms through, which can decode to a bracket or a quote.
bool isStrictUtf8(const char* bytes, std::size_t size);
