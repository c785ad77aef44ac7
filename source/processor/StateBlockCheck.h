#pragma once

// Whether the XML text of a state block opens more elements than any state of this plug-in
// holds. The framework's XML parser recurses once per nested element, so a block nested deep
// enough would overflow the host thread's stack before its root tag could be checked.
bool opensTooManyElements(const void* data, int sizeInBytes);
