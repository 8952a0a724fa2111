/*
 * Parses XML into an owning Doc and reads element attributes as text, int or float. The free
 * attrStr, attrInt and attrFloat each build a temporary Attrs, so both ways share one lookup and
 * its log line, while attr searches separately and logs nothing. Numeric reads pass the
 * attribute's text to toInt or toFloat. Attrs points into the document, which must outlive it.
 */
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

// The element's namespace is not compared, unlike that of attributes in named().
bool isElement(const xmlNode* node, const char* name) {
    return node && node->type == XML_ELEMENT_NODE && node->name &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

namespace {

// An attribute in a namespace does not match, so x:id is not taken for id. The first byte is
// compared before strcmp to drop mismatches cheaply; name must not be null.
bool named(const xmlAttr* a, const char* name) {
    return !a->ns && a->name && a->name[0] == static_cast<xmlChar>(name[0]) &&
           std::strcmp(reinterpret_cast<const char*>(a->name), name) == 0;
}

// The type is checked first because properties is meaningful only on element nodes.
const xmlAttr* firstAttr(const xmlNode* node) {
    return node && node->type == XML_ELEMENT_NODE ? node->properties : nullptr;
}

const xmlAttr* findAttr(const xmlNode* node, const char* name) {
    for (const xmlAttr* a = firstAttr(node); a; a = a->next)
        if (named(a, name)) return a;
    return nullptr;
}

// The attribute's text: the single text node's own bytes where it has one,
// else joined into spill.
const char* attrText(const xmlAttr* a, std::string* spill) {
    const xmlNode* c = a->children;
    if (!c) return "";
    // This pointer leads into the document, so no copy is made and it is valid only while the
    // document lives.
    if (!c->next && c->type == XML_TEXT_NODE) return c->content ? reinterpret_cast<const char*>(c->content) : "";
    // With several children only the text nodes are joined; other kinds add nothing.
    spill->clear();
    for (; c; c = c->next)
        if (c->type == XML_TEXT_NODE && c->content) *spill += reinterpret_cast<const char*>(c->content);
    return spill->c_str();
}

std::string textOf(const xmlAttr* a) {
    std::string spill;
    const char* text = attrText(a, &spill);
    // Equal addresses mean the text was joined into spill; otherwise it lies in the document or is
    // the empty literal.
    return text == spill.c_str() ? spill : std::string(text);
}

}  // namespace

bool attr(const xmlNode* node, const char* name, std::string* value) {
    const xmlAttr* a = findAttr(node, name);
    if (!a) return false;
    // A null value pointer just tests for presence. On a missing attribute the caller's string is
    // left untouched.
    if (value) *value = textOf(a);
    return true;
}

std::string attrStr(const xmlNode* node, const char* name, const char* logName) {
    return Attrs(node).str(name, logName);
}

int attrInt(const xmlNode* node, const char* name, const char* logName) { return Attrs(node).integer(name, logName); }

float attrFloat(const xmlNode* node, const char* name, const char* logName) {
    return Attrs(node).real(name, logName);
}

Attrs::Attrs(const xmlNode* node) : first_(firstAttr(node)), next_(first_) {}

const xmlAttr* Attrs::find(const char* name, const char* logName) {
    // A well-formed document has each attribute once, so the first match
    // from the cursor is the only one.
    for (const xmlAttr* a = next_; a; a = a->next)
        if (named(a, name)) return next_ = a->next, a;
    // Searches the part before the cursor, which the first loop left out. After reading the last
    // attribute next_ is null, so this loop covers the whole list. A failed lookup leaves the
    // cursor where it was.
    for (const xmlAttr* a = first_; a != next_; a = a->next)
        if (named(a, name)) return next_ = a->next, a;
    eng::log("xml parse failed : %s", logName ? logName : name);
    return nullptr;
}

std::string Attrs::str(const char* name, const char* logName) {
    const xmlAttr* a = find(name, logName);
    return a ? textOf(a) : std::string();
}

int Attrs::integer(const char* name, const char* logName) {
    const xmlAttr* a = find(name, logName);
    // A stored -1 looks the same as a missing attribute; attr() can tell them apart.
    if (!a) return -1;
    std::string spill;
    return toInt(attrText(a, &spill));
}

float Attrs::real(const char* name, const char* logName) {
    const xmlAttr* a = find(name, logName);
    if (!a) return -1.0f;
    std::string spill;
    return toFloat(attrText(a, &spill));
}

int toInt(const char* text) {
    if (!text) return 0;
    // Plain decimals of up to nine digits, the usual case, need no strtoll.
    const char* p = text;
    bool negative = *p == '-';
    if (negative) ++p;
    int fast = 0, digits = 0;
    for (; *p >= '0' && *p <= '9' && digits < 9; ++p, ++digits) fast = fast * 10 + (*p - '0');
    // Trailing text is ignored, so "12px" gives 12. No leading digit, as in " 7" or "+7", or a
    // tenth digit leads to strtoll instead.
    if (digits > 0 && !(*p >= '0' && *p <= '9')) return negative ? -fast : fast;
    errno = 0;
    long long v = std::strtoll(text, nullptr, 10);  // saturates on overflow
    // "3000000000" has ten digits, so it gets here and becomes INT_MAX.
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

float toFloat(const char* text) {
    if (!text) return 0.0f;
    // A whole text of plain decimals with at most 15 digits: the digits and
    // the power of ten are exact doubles, so one division rounds exactly as
    // strtod does.
    static const double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = text;
    bool negative = *p == '-';
    if (negative) ++p;
    long long mantissa = 0;
    int digits = 0, decimals = 0;
    bool point = false;
    for (;; ++p) {
        if (*p >= '0' && *p <= '9') {
            // A sixteenth digit stops the loop with digits at 16, which fails the check below and
            // leaves the text to strtod. It also keeps decimals within kTens.
            if (++digits > 15) break;
            mantissa = mantissa * 10 + (*p - '0');
            if (point) ++decimals;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // "-12.50" gives mantissa 1250 and decimals 2, so 1250 / 100 = 12.5, then negated. "1e3" stops
    // at the 'e' and goes to strtod, which reads the exponent.
    if (*p == '\0' && digits > 0 && digits <= 15) {
        double v = static_cast<double>(mantissa) / kTens[decimals];
        return static_cast<float>(negative ? -v : v);
    }
    double v = std::strtod(text, nullptr);
    // strtod accepts "nan", which would fail both range checks below and be returned as it is.
    if (std::isnan(v)) return 0.0f;
    // Infinity and overflow such as "1e999" end here too. The clamp must precede the cast, since
    // converting a double outside float's range is undefined.
    if (v > FLT_MAX) return FLT_MAX;
    if (v < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(v);
}

}  // namespace xmlutil
