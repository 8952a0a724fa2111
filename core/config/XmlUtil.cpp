#include "core/config/XmlUtil.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/Log.h"
#include "engine/SafeXml.h"

namespace xmlutil {

void DocFree::operator()(xmlDoc* doc) const {
    if (doc) xmlFreeDoc(doc);
}

Doc parse(const char* data, size_t length) { return Doc(eng::readXmlSafely(data, length)); }

bool isElement(const xmlNode* node, const char* name) {
    return node && node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST name) == 0;
}

namespace {

const xmlAttr* findAttr(const xmlNode* node, const char* name) {
    if (!node || node->type != XML_ELEMENT_NODE) return nullptr;
    for (const xmlAttr* a = node->properties; a; a = a->next)
        if (!a->ns && a->name && a->name[0] == static_cast<xmlChar>(name[0]) && xmlStrcmp(a->name, BAD_CAST name) == 0)
            return a;
    return nullptr;
}

// The attribute's text: the single text node's own bytes where it has one,
// else joined into spill.
const char* attrText(const xmlAttr* a, std::string* spill) {
    const xmlNode* c = a->children;
    if (!c) return "";
    if (!c->next && c->type == XML_TEXT_NODE) return c->content ? reinterpret_cast<const char*>(c->content) : "";
    spill->clear();
    for (; c; c = c->next)
        if (c->type == XML_TEXT_NODE && c->content) *spill += reinterpret_cast<const char*>(c->content);
    return spill->c_str();
}

std::string textOf(const xmlAttr* a) {
    std::string spill;
    const char* text = attrText(a, &spill);
    return text == spill.c_str() ? spill : std::string(text);
}

const xmlAttr* required(const xmlNode* node, const char* name, const char* logName) {
    const xmlAttr* a = findAttr(node, name);
    if (!a) eng::log("xml parse failed : %s", logName ? logName : name);
    return a;
}

}  // namespace

bool attr(const xmlNode* node, const char* name, std::string* value) {
    const xmlAttr* a = findAttr(node, name);
    if (!a) return false;
    if (value) *value = textOf(a);
    return true;
}

std::string attrStr(const xmlNode* node, const char* name, const char* logName) {
    const xmlAttr* a = required(node, name, logName);
    return a ? textOf(a) : std::string();
}

int attrInt(const xmlNode* node, const char* name, const char* logName) {
    const xmlAttr* a = required(node, name, logName);
    if (!a) return -1;
    std::string spill;
    return toInt(attrText(a, &spill));
}

float attrFloat(const xmlNode* node, const char* name, const char* logName) {
    const xmlAttr* a = required(node, name, logName);
    if (!a) return -1.0f;
    std::string spill;
    return toFloat(attrText(a, &spill));
}

int toInt(const char* text) {
    if (!text) return 0;
    errno = 0;
    long long v = std::strtoll(text, nullptr, 10);  // saturates on overflow
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

float toFloat(const char* text) {
    if (!text) return 0.0f;
    double v = std::strtod(text, nullptr);
    if (std::isnan(v)) return 0.0f;
    if (v > FLT_MAX) return FLT_MAX;
    if (v < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(v);
}

}  // namespace xmlutil
