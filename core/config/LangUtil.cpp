/*
 * Loads a table of texts by id from an XML file and builds display texts from it. Both
 * constructors go through addFile, which fills the table that getStr searches. The formatting
 * getStr passes the text it found to fill, which, like replaceStr, is static and works only on its
 * arguments.
 */
#include "core/config/LangUtil.h"

#include <cstring>
#include <map>

#include "core/config/XmlUtil.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

LangUtil* g_pLangUtil = nullptr;

LangUtil::LangUtil() { addFile("tips.xml"); }

LangUtil::LangUtil(std::string file) { addFile(file); }

void LangUtil::addFile(std::string file) {
    eng::log("parse file: %s", file.c_str());
    // Clearing comes first, so a failed read or parse leaves the table empty, not holding the
    // previous texts.
    m_table.clear();
    bool ok = false;
    std::string data = eng::FileUtils::getInstance()->getFileData(file, &ok);
    if (!ok) {
        eng::log("tips file not found: %s", file.c_str());
        return;
    }
    xmlutil::Doc doc = xmlutil::parse(data.data(), data.size());
    if (!doc) {
        eng::log("parse tips xml error");
        return;
    }
    xmlNodePtr root = xmlDocGetRootElement(doc.get());
    if (!root) return;
    for (xmlNodePtr c = root->children; c; c = c->next) {
        if (!xmlutil::isElement(c, "tipstr")) continue;
        std::string id, str;
        if (!xmlutil::attr(c, "id", &id) || !xmlutil::attr(c, "str", &str)) {
            eng::log("tipstr without id or str skipped");
            continue;
        }
        // When an id occurs twice, the later element wins.
        m_table[id] = str;
    }
}

std::string LangUtil::getStr(std::string key) const {
    auto it = m_table.find(key);
    return it != m_table.end() ? it->second : std::string();
}

std::string LangUtil::replaceStr(std::string text, const std::string& token, const char* value) {
    // An empty token would match at position 0 and insert the value there, so it counts as not
    // found.
    size_t at = token.empty() ? std::string::npos : text.find(token);
    if (at != std::string::npos) text.replace(at, token.size(), value ? value : "");
    return text;
}

std::string LangUtil::fill(const std::string& text, const char* format, const std::vector<Arg>& args) {
    if (text.empty()) return text;
    // Renderings by placeholder number.
    std::map<long long, std::string> values;
    size_t next = 0;
    long long n = 0;
    // Format "%d%S%s" with arguments 7 and "ab" gives {1} = "7", {2} = "" and {3} = "ab".
    for (const char* p = format ? std::strchr(format, '%') : nullptr; p; p = std::strchr(p, '%')) {
        ++n;
        char conv = p[1];
        std::string rendered;
        if (conv != 'S') {
            if (next < args.size() && (conv == 'd' || conv == 's')) rendered = args[next].render();
            ++next;
        }
        values.emplace(n, rendered);
        // A lone '%' at the end steps by one, onto the terminator and not past it.
        p += conv ? 2 : 1;
    }

    // One pass over the text; each number fills its first token only.
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '{') {
            // The scan takes at most 18 digits, which fit a long long, so std::stoll cannot throw.
            size_t j = i + 1;
            while (j < text.size() && j - i <= 18 && text[j] >= '0' && text[j] <= '9') ++j;
            if (j > i + 1 && j < text.size() && text[j] == '}') {
                auto it = values.find(std::stoll(text.substr(i + 1, j - i - 1)));
                // The token must be spelled exactly: "{01}" finds value 1 but differs from "{1}",
                // so it stays as text.
                if (it != values.end() && text.compare(i, j - i + 1, "{" + std::to_string(it->first) + "}") == 0) {
                    out += it->second;
                    values.erase(it);
                    i = j + 1;
                    continue;
                }
            }
        }
        // Only one character is copied, so in "{{1}" the inner token is still found.
        out += text[i++];
    }
    return out;
}
