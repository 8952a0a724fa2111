/*
 * Reads property-list atlas files into named sprite frames and holds one reference to each.
 * addFromFile parses the XML into a PValue tree, finds the texture, turns each entry into a
 * FrameData through readFrame and stores the resulting frame under its name. Each entry also
 * records the file it came from, which is what removeSpriteFramesFromFile matches against; frames
 * added directly have an empty file. A file whose structure or texture fails adds nothing, while a
 * single bad frame is logged and skipped.
 */
#include "engine/SpriteFrameCache.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"

namespace eng {
namespace {

SpriteFrameCache* g_instance = nullptr;

// A property-list value; only what atlas files use.
struct PValue {
    // The kind tells which of the fields below holds the value; the others keep their defaults.
    enum Kind { None, String, Number, Bool, Dict, Array } kind = None;
    std::string text;
    double number = 0;
    bool flag = false;
    std::vector<std::pair<std::string, PValue>> dict;
    std::vector<PValue> array;

    const PValue* get(const char* key) const {
        // Entries stay in file order and duplicates are kept, so the first of two equal keys wins.
        for (const auto& kv : dict)
            if (kv.first == key) return &kv.second;
        return nullptr;
    }
};

bool isElem(xmlNode* n, const char* name) {
    return n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

std::string textOf(xmlNode* n) {
    // libxml2 returns an allocated copy here, which the caller has to free with xmlFree.
    xmlChar* c = xmlNodeGetContent(n);
    std::string s = c ? reinterpret_cast<const char*>(c) : "";
    if (c) xmlFree(c);
    return s;
}

bool parseValue(xmlNode* n, PValue* out, int depth) {
    // Bounds the recursion, so a deeply nested file fails instead of exhausting the stack. The top
    // value has depth 0.
    if (depth > 32) return false;
    if (isElem(n, "string") || isElem(n, "date") || isElem(n, "data")) {
        out->kind = PValue::String;
        out->text = textOf(n);
    } else if (isElem(n, "integer") || isElem(n, "real")) {
        out->kind = PValue::Number;
        std::string t = textOf(n);
        char* end = nullptr;
        out->number = std::strtod(t.c_str(), &end);
        // Text without a leading number is refused, but trailing text is not: "12px" reads as 12.
        if (end == t.c_str() || !std::isfinite(out->number)) return false;
    } else if (isElem(n, "true") || isElem(n, "false")) {
        out->kind = PValue::Bool;
        out->flag = isElem(n, "true");
    } else if (isElem(n, "dict")) {
        out->kind = PValue::Dict;
        std::string key;
        bool haveKey = false;
        for (xmlNode* c = n->children; c; c = c->next) {
            // Skips the whitespace and comments between elements.
            if (c->type != XML_ELEMENT_NODE) continue;
            if (isElem(c, "key")) {
                key = textOf(c);
                haveKey = true;
                continue;
            }
            // Keys and values must alternate; haveKey is cleared after each value, so two values
            // in a row fail.
            if (!haveKey) return false;
            PValue v;
            // A failure at any depth passes up through each caller, so one malformed value rejects
            // the whole file.
            if (!parseValue(c, &v, depth + 1)) return false;
            out->dict.emplace_back(key, std::move(v));
            haveKey = false;
        }
    } else if (isElem(n, "array")) {
        out->kind = PValue::Array;
        for (xmlNode* c = n->children; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE) continue;
            PValue v;
            if (!parseValue(c, &v, depth + 1)) return false;
            out->array.push_back(std::move(v));
        }
    } else {
        return false;
    }
    return true;
}

// "{{1,2},{3,4}}" -> exactly `count` numbers.
bool numbersOf(const PValue* v, size_t count, float* out) {
    if (!v || v->kind != PValue::String) return false;
    const char* p = v->text.c_str();
    size_t n = 0;
    while (*p) {
        // Braces and commas count as plain separators and their nesting is not checked, so "1 2 3
        // 4" reads like "{{1,2},{3,4}}".
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t' || *p == '\n') {
            ++p;
            continue;
        }
        char* end = nullptr;
        double d = std::strtod(p, &end);
        // The count is tested before the write, so a longer list cannot run past the end of out.
        if (end == p || n >= count || !std::isfinite(d)) return false;
        out[n++] = static_cast<float>(d);
        p = end;
    }
    return n == count;
}

bool numberOf(const PValue* v, float* out) {
    if (!v || v->kind != PValue::Number) return false;
    *out = static_cast<float>(v->number);
    return true;
}

// A missing key or a value of another kind reads as false.
bool flagOf(const PValue* v) { return v && v->kind == PValue::Bool && v->flag; }

struct FrameData {
    Rect rect;
    bool rotated = false;
    Point offset;
    Size original;
};

// Atlas files come in three layouts, told apart by their keys: "frame", "textureRect", or separate
// numbers for x, y, width and height. The rectangle is required in each; the offset defaults to
// zero and the original size to the rectangle's size.
bool readFrame(const PValue& d, FrameData* f) {
    float r[4], o[2], s[2];
    if (d.get("frame")) {
        if (!numbersOf(d.get("frame"), 4, r)) return false;
        // A failed numbersOf may already have written one number, so both are reset.
        if (!numbersOf(d.get("offset"), 2, o)) o[0] = o[1] = 0;
        // A frame "{{2,4},{30,40}}" without a source size gets the original size 30x40.
        if (!numbersOf(d.get("sourceSize"), 2, s)) { s[0] = r[2]; s[1] = r[3]; }
        f->rotated = flagOf(d.get("rotated"));
    } else if (d.get("textureRect")) {
        if (!numbersOf(d.get("textureRect"), 4, r)) return false;
        if (!numbersOf(d.get("spriteOffset"), 2, o)) o[0] = o[1] = 0;
        if (!numbersOf(d.get("spriteSourceSize"), 2, s)) { s[0] = r[2]; s[1] = r[3]; }
        f->rotated = flagOf(d.get("textureRotated"));
    } else {
        if (!numberOf(d.get("x"), &r[0]) || !numberOf(d.get("y"), &r[1]) || !numberOf(d.get("width"), &r[2]) ||
            !numberOf(d.get("height"), &r[3]))
            return false;
        if (!numberOf(d.get("offsetX"), &o[0])) o[0] = 0;
        if (!numberOf(d.get("offsetY"), &o[1])) o[1] = 0;
        if (!numberOf(d.get("originalWidth"), &s[0])) s[0] = r[2];
        if (!numberOf(d.get("originalHeight"), &s[1])) s[1] = r[3];
        // The sign is dropped, so an original width of -64 counts as 64.
        s[0] = std::fabs(s[0]);
        s[1] = std::fabs(s[1]);
    }
    // Zero sizes pass; a negative width or height makes the frame bad.
    if (r[2] < 0 || r[3] < 0) return false;
    f->rect = Rect(r[0], r[1], r[2], r[3]);
    f->offset = Point(o[0], o[1]);
    f->original = Size(s[0], s[1]);
    return true;
}

std::string dirOf(const std::string& path) {
    size_t slash = path.rfind('/');
    // Keeps the slash so that a file name can be appended: "ui/items.plist" gives "ui/", and a
    // bare name gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!g_instance) g_instance = new SpriteFrameCache();
    return g_instance;
}

void SpriteFrameCache::destroyInstance() {
    delete g_instance;
    // Cleared so that the next getInstance builds a new cache instead of returning the deleted
    // one.
    g_instance = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { return addFromFile(plist, "", nullptr); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    return addFromFile(plist, textureFile, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (!texture) return false;
    return addFromFile(plist, "", texture);
}

bool SpriteFrameCache::addFromFile(const std::string& plist, const std::string& textureFile, Texture2D* texture) {
    bool ok = false;
    std::string data = FileUtils::getInstance()->getFileData(plist, &ok);
    if (!ok) {
        eng::logPriority(LogPriority::Warn, "sprite frames: cannot read %s", plist.c_str());
        return false;
    }
    // External entities are not fetched over the network, and libxml2's own messages are silenced
    // because failures are logged below.
    xmlDoc* doc = xmlReadMemory(data.data(), static_cast<int>(data.size()), plist.c_str(), nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    PValue top;
    bool parsed = false;
    if (doc) {
        xmlNode* root = xmlDocGetRootElement(doc);
        if (root && isElem(root, "plist")) {
            for (xmlNode* c = root->children; c; c = c->next) {
                if (c->type == XML_ELEMENT_NODE) {
                    // The first element inside plist is the top value; it has to be a dictionary,
                    // and later siblings are ignored.
                    parsed = parseValue(c, &top, 0) && top.kind == PValue::Dict;
                    break;
                }
            }
        }
        // The PValue tree holds copies of the text, so the document can go before the frames are
        // read.
        xmlFreeDoc(doc);
    }
    const PValue* frames = parsed ? top.get("frames") : nullptr;
    if (!frames || frames->kind != PValue::Dict) {
        eng::logPriority(LogPriority::Error, "sprite frames: %s is not a frame list", plist.c_str());
        return false;
    }
    // The texture is chosen in this order: the one passed in, the file name passed in, a name from
    // the metadata (relative to the list's folder), and last the list's own name with .png.
    if (!texture) {
        std::string texFile = textureFile;
        if (texFile.empty()) {
            const PValue* meta = top.get("metadata");
            const PValue* name = meta ? meta->get("textureFileName") : nullptr;
            // Tried when the first key is missing or not a string. A first name that is present
            // but empty goes straight to the list's own name.
            if (meta && (!name || name->kind != PValue::String)) name = meta->get("realTextureFileName");
            if (name && name->kind == PValue::String && !name->text.empty()) {
                texFile = dirOf(plist) + name->text;
            } else {
                texFile = plist;
                size_t dot = texFile.rfind('.');
                // Cuts the extension only if no slash follows the dot: "ui/items.plist" becomes
                // "ui/items.png", while "ui.v2/items" keeps its folder and becomes
                // "ui.v2/items.png".
                if (dot != std::string::npos && texFile.find('/', dot) == std::string::npos) texFile.erase(dot);
                texFile += ".png";
            }
        }
        texture = TextureCache::getInstance()->addImage(texFile);
        if (!texture) {
            eng::logPriority(LogPriority::Error, "sprite frames: texture %s of %s not loaded", texFile.c_str(),
                             plist.c_str());
            return false;
        }
    }
    // The full path is stored so that removal finds the frames even when the file is named in
    // another way.
    std::string fileKey = FileUtils::getInstance()->fullPathForFilename(plist);
    if (fileKey.empty()) fileKey = plist;
    for (const auto& kv : frames->dict) {
        FrameData f;
        if (kv.second.kind != PValue::Dict || !readFrame(kv.second, &f)) {
            eng::logPriority(LogPriority::Warn, "sprite frames: bad frame %s in %s", kv.first.c_str(), plist.c_str());
            continue;
        }
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, f.rect, f.rotated, f.offset, f.original);
        if (!frame) continue;
        addSpriteFrame(frame, kv.first);
        // Must follow addSpriteFrame, which leaves the entry's file empty.
        m_frames[kv.first].file = fileKey;
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // Retained before the old frame is released, since both may be the same object.
    frame->retain();
    auto it = m_frames.find(name);
    if (it != m_frames.end()) {
        it->second.frame->release();
        // The empty file detaches the name from its atlas: removing that atlas later leaves this
        // frame in place.
        it->second = Entry{frame, std::string()};
    } else {
        m_frames.emplace(name, Entry{frame, std::string()});
    }
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = m_frames.find(name);
    // The cache keeps its reference and adds none for the caller, who must retain the frame to use
    // it beyond its removal.
    return it == m_frames.end() ? nullptr : it->second.frame;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = m_frames.find(name);
    if (it == m_frames.end()) return;
    it->second.frame->release();
    m_frames.erase(it);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    // By the file's full path; by the name as given when it no longer resolves.
    std::string fileKey = FileUtils::getInstance()->fullPathForFilename(plist);
    if (fileKey.empty()) fileKey = plist;
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        const std::string& f = it->second.file;
        // Matches the full path, or a path ending in the given name right after a slash:
        // "ui/a.plist" fits "/res/ui/a.plist", but "a.plist" does not fit "/res/ba.plist". The
        // size test keeps the index of that slash in range.
        bool match = !f.empty() && (f == fileKey || (f.size() > plist.size() && f.compare(f.size() - plist.size(), plist.size(), plist) == 0 &&
                                                     f[f.size() - plist.size() - 1] == '/'));
        if (match) {
            it->second.frame->release();
            // f refers into the erased entry and must not be used after this; erase returns the
            // next position.
            it = m_frames.erase(it);
        } else {
            ++it;
        }
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    // The entries are moved out first, so anything a release sets off finds an empty cache rather
    // than entries already released.
    auto frames = std::move(m_frames);
    m_frames.clear();
    for (auto& kv : frames) kv.second.frame->release();
}

}  // namespace eng
