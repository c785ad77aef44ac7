#pragma once

#include <cstddef>
#include <cstdint>

// Whether a block is a saved state of this plug-in, decided apart from the processor: the binary
// XML container (magic, positive length) holding a well-formed document whose root tag is the
// state's tag in any letter case.
bool isGrindleState(const std::uint8_t* data, std::size_t size);
