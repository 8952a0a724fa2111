#pragma once
// Safe XML reading for configuration documents (packaged or downloaded).
//
// parse() never touches the network, loads no DTD and declares no entities,
// so an entity reference can't expand (an undeclared one makes the document
// malformed). Attribute readers take only the attribute's own text.
// Numbers are read like atoi/strtod, but clamped to the target type's range.
#include <libxml/tree.h>

#include <cstddef>
#include <memory>
#include <string>

namespace xmlutil {

struct DocFree {
    void operator()(xmlDoc* doc) const;
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

// Null when the bytes are not a well-formed document.
Doc parse(const char* data, size_t length);

// True when node is an element of that name.
bool isElement(const xmlNode* node, const char* name);

// Calls f on each element child of node named name (node may be null).
template <class F>
void forChildren(xmlNode* node, const char* name, F f) {
    for (xmlNode* c = node ? node->children : nullptr; c; c = c->next)
        if (isElement(c, name)) f(c);
}

// How many element children of node are named name.
inline size_t countChildren(xmlNode* node, const char* name) {
    size_t n = 0;
    forChildren(node, name, [&n](xmlNode*) { ++n; });
    return n;
}

// True and the value when the element has the attribute.
bool attr(const xmlNode* node, const char* name, std::string* value);

// Missing attribute: logs "xml parse failed : <logName or name>" and returns
// the empty text, -1 or -1.0.
std::string attrStr(const xmlNode* node, const char* name, const char* logName = nullptr);
int attrInt(const xmlNode* node, const char* name, const char* logName = nullptr);
float attrFloat(const xmlNode* node, const char* name, const char* logName = nullptr);

// Reads one element's attributes, each lookup starting after the last one
// found, so attributes read in document order cost one step each. Same
// results and log lines as the free readers above.
class Attrs {
public:
    explicit Attrs(const xmlNode* node);
    std::string str(const char* name, const char* logName = nullptr);
    int integer(const char* name, const char* logName = nullptr);
    float real(const char* name, const char* logName = nullptr);

private:
    const xmlAttr* find(const char* name, const char* logName);

    const xmlAttr* first_ = nullptr;
    const xmlAttr* next_ = nullptr;
};

// atoi / strtod semantics with the result clamped into range.
int toInt(const char* text);
float toFloat(const char* text);

}  // namespace xmlutil
