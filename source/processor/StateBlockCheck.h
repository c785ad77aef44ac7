#pragma once

// Whether the framework's XML reader can be given the text of a state block safely. It steps
// past the end of the text on a broken UTF-8 sequence and on a hexadecimal character reference
// cut off by the end, it never returns from a processing instruction followed by text inside an
// element nor from some entities a document type defines, and it recurses once per nested
// element, so a block nested deep enough would overflow the host thread's stack before its root
// tag could be checked; it reads the name of an entity it does not know again as markup. No
// state this plug-in writes comes near any of these: it refuses every reference but the five
// named ones and whole, valid character references, and document types.
bool isSafeToParse(const void* data, int sizeInBytes);
