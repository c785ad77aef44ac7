#pragma once

// Whether the framework's XML reader can be given the text of a state block safely. It steps
// past the end of the text on a broken UTF-8 sequence, and it recurses once per nested element,
// so a block nested deep enough would overflow the host thread's stack before its root tag could
// be checked. No state this plug-in writes comes near either.
bool isSafeToParse(const void* data, int sizeInBytes);
