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

bool attr(const xmlNode* node, const char* name, std::string* value) {
    if (!node || node->type != XML_ELEMENT_NODE) return false;
    for (const xmlAttr* a = node->properties; a; a = a->next) {
        if (a->ns || xmlStrcmp(a->name, BAD_CAST name) != 0) continue;
        std::string out;
        for (const xmlNode* c = a->children; c; c = c->next)
            if (c->type == XML_TEXT_NODE && c->content) out += reinterpret_cast<const char*>(c->content);
        if (value) *value = out;
        return true;
    }
    return false;
}

namespace {
bool required(const xmlNode* node, const char* name, const char* logName, std::string* value) {
    if (attr(node, name, value)) return true;
    eng::log("xml parse failed : %s", logName ? logName : name);
    return false;
}
}  // namespace

std::string attrStr(const xmlNode* node, const char* name, const char* logName) {
    std::string v;
    return required(node, name, logName, &v) ? v : std::string();
}

int attrInt(const xmlNode* node, const char* name, const char* logName) {
    std::string v;
    return required(node, name, logName, &v) ? toInt(v.c_str()) : -1;
}

float attrFloat(const xmlNode* node, const char* name, const char* logName) {
    std::string v;
    return required(node, name, logName, &v) ? toFloat(v.c_str()) : -1.0f;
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
