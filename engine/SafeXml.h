#pragma once
// Reads an XML document from memory without touching the network, loading a
// DTD or declaring entities: an entity reference can't expand (an undeclared
// one makes the document malformed).
#include <libxml/tree.h>

#include <cstddef>

namespace eng {

// The document, owned by the caller (xmlFreeDoc); null when the bytes are
// not a well-formed document.
xmlDoc* readXmlSafely(const char* data, size_t length);

}  // namespace eng
