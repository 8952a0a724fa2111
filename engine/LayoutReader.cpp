/*
 * Builds a tree of engine nodes from an XML layout and ties named nodes and handlers to the
 * objects that own them. A read passes through readNodeGraphFromString, which sets up the per-read
 * state, readDocument, which parses one file, and readElement, which recurses over its nodes and
 * re-enters readDocument for an include. Loaders from a NodeLoaderLibrary create the nodes and
 * apply their attributes. Owner, file stack, node count and depth are reader fields shared by the
 * whole recursion. Children are bound and attached before their parent's own handler and member
 * are bound.
 */
#include "engine/LayoutReader.h"

#include <cxxabi.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <set>
#include <typeinfo>

#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace eng {
namespace {

// The top file counts too: with 16 names on the stack, a seventeenth nested file is refused.
constexpr int kMaxFileDepth = 16;
// Compared with m_depth, which keeps counting across includes, so splitting a deep tree over
// several files does not get round it.
constexpr int kMaxNodeDepth = 64;

// Never freed: nodes may die during static destruction.
std::map<const Node*, std::string>& memberNames() {
    static auto* names = new std::map<const Node*, std::string>();
    return *names;
}

// A function-local static, so registerDefaultLoader() can be called from another file's static
// initialiser, whatever the order in which those run.
std::vector<std::pair<std::string, std::function<NodeLoader*()>>>& extraDefaults() {
    static std::vector<std::pair<std::string, std::function<NodeLoader*()>>> list;
    return list;
}

// A loader of the engine's own kinds: it does not open a binding scope.
template <typename T>
class EngineLoader : public NodeLoaderOf<T> {
public:
    // With false here, readElement hands the enclosing scope on to the children, so a member under
    // a plain Sprite still binds to the class node above it.
    bool isCustomClass() const override { return false; }
};

// Accepts null, so the root of a document that is empty or failed to parse can be passed straight
// in.
bool isElem(xmlNode* n, const char* name) {
    return n && n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

// Returns a copy and frees libxml2's buffer, so the result outlives the document. A missing
// attribute and an empty one both give ""; present tells them apart.
std::string attr(xmlNode* n, const char* name, bool* present = nullptr) {
    xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
    if (present) *present = v != nullptr;
    std::string s = v ? reinterpret_cast<const char*>(v) : "";
    if (v) xmlFree(v);
    return s;
}

// "1,2" / "1, 2.5" -> exactly n finite numbers.
bool floatsOf(const std::string& text, size_t n, float* out) {
    const char* p = text.c_str();
    size_t got = 0;
    while (*p) {
        while (*p == ' ' || *p == '\t') ++p;
        if (!*p) break;
        char* end = nullptr;
        double d = std::strtod(p, &end);
        // The got >= n test comes before the store, which keeps a text with too many numbers from
        // writing past out.
        if (end == p || got >= n || !std::isfinite(d)) return false;
        out[got++] = static_cast<float>(d);
        p = end;
        while (*p == ' ' || *p == '\t') ++p;
        if (*p == ',') {
            ++p;
            if (!*p) return false;
        } else if (*p) {
            return false;
        }
    }
    return got == n;
}

// The whole text must be a decimal number: "12px" and "1.5" leave end on a character and are
// refused.
bool intOf(const std::string& text, int* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    // Where long has 64 bits, this stops a value such as 3000000000 from being cut down by the
    // cast. The lower bound is written as a subtraction because 2147483648 does not fit a 32-bit
    // long.
    if (*end || v < -2147483647L - 1 || v > 2147483647L) return false;
    *out = static_cast<int>(v);
    return true;
}

// Takes exactly these four spellings; for others, "True" or "yes" included, out keeps its value.
bool boolOf(const std::string& text, bool* out) {
    if (text == "true" || text == "1") *out = true;
    else if (text == "false" || text == "0") *out = false;
    else return false;
    return true;
}

// Needs three whole numbers from 0 to 255: "255,128,0" passes, "256,0,0" and "1.5,0,0" do not. The
// range is checked before the casts to GLubyte, which would otherwise wrap.
bool colorOf(const std::string& text, Color3B* out) {
    float c[3];
    if (!floatsOf(text, 3, c)) return false;
    for (float v : c)
        if (v < 0 || v > 255 || v != std::floor(v)) return false;
    *out = Color3B(static_cast<GLubyte>(c[0]), static_cast<GLubyte>(c[1]), static_cast<GLubyte>(c[2]));
    return true;
}

Sprite* spriteFromPicture(const std::string& file) {
    Sprite* s = Sprite::create(file);
    if (!s) eng::logPriority(LogPriority::Warn, "layout: picture %s not loaded", file.c_str());
    return s;
}

// Looks in the shared frame cache and loads nothing itself, so the sheet holding the frame must
// have been added before, for example by a "plist" attribute read earlier.
Sprite* spriteFromFrame(const std::string& name) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->spriteFrameByName(name);
    if (!f) {
        eng::logPriority(LogPriority::Warn, "layout: no sprite frame %s", name.c_str());
        return nullptr;
    }
    return Sprite::createWithSpriteFrame(f);
}

// Attributes that define a node's look and size, applied before the others.
const std::set<std::string>& firstPass() {
    // The set only sorts attributes into passes; within a pass they run in file order. A "plist"
    // therefore has to be written before a "frame" on the same element that needs it.
    static const std::set<std::string> s = {
        "plist", "picture", "frame", "normal", "normalFrame", "selected", "selectedFrame", "disabled",
        "disabledFrame", "text", "font", "fontSize", "dimensions", "hAlign", "vAlign", "capInsets"};
    return s;
}

// The class name of a binding target, for log lines.
std::string classOf(const Ref* obj) {
    // Checked first because typeid on a dereferenced null pointer throws std::bad_typeid.
    if (!obj) return "nothing";
    const char* mangled = typeid(*obj).name();
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter. If it fails, the
    // mangled name is returned instead.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && d ? d.get() : mangled;
}

// Applies the engine's properties when a node has no loader of its own.
NodeLoader* baseLoader() {
    static NodeLoader* loader = new EngineLoader<Node>();
    return loader;
}

// Attributes that the reader itself handles.
const std::set<std::string>& readerAttrs() {
    // readElement skips these in its property loop; otherwise they would be reported as properties
    // that were not applied.
    static const std::set<std::string> s = {"class", "member", "memberTarget", "handler", "handlerTarget", "file"};
    return s;
}

}  // namespace

// --- NodeLoader -------------------------------------------------------------

bool NodeLoader::onHandleProperty(Node* node, Node*, const std::string& name, const std::string& value,
                                  LayoutReader*) {
    // The tests below check the name first and then parse the value, so a known name with a bad
    // value falls through and ends in false, which readElement logs. In "return setter(), true"
    // the comma operator drops the setter's result and reports success.
    float f[4];
    int i = 0;
    bool b = false;
    Color3B c;

    // Every node.
    if (name == "position" && floatsOf(value, 2, f)) return node->setPosition(Point(f[0], f[1])), true;
    if (name == "anchor" && floatsOf(value, 2, f)) return node->setAnchorPoint(Point(f[0], f[1])), true;
    if (name == "size" && floatsOf(value, 2, f) && f[0] >= 0 && f[1] >= 0)
        return node->setContentSize(Size(f[0], f[1])), true;
    // "2" scales both axes by 2. "2,3" fails the one-number parse at its second number, then
    // passes the two-number parse and gives x = 2, y = 3.
    if (name == "scale") {
        if (floatsOf(value, 1, f)) return node->setScale(f[0]), true;
        if (floatsOf(value, 2, f)) return node->setScaleX(f[0]), node->setScaleY(f[1]), true;
        return false;
    }
    if (name == "scaleX" && floatsOf(value, 1, f)) return node->setScaleX(f[0]), true;
    if (name == "scaleY" && floatsOf(value, 1, f)) return node->setScaleY(f[0]), true;
    if (name == "rotation" && floatsOf(value, 1, f)) return node->setRotation(f[0]), true;
    if (name == "visible" && boolOf(value, &b)) return node->setVisible(b), true;
    if (name == "tag" && intOf(value, &i)) return node->setTag(i), true;
    if (name == "z" && intOf(value, &i)) return node->setZOrder(i), true;
    if (name == "ignoreAnchor" && boolOf(value, &b)) return node->ignoreAnchorPointForPosition(b), true;
    // The range test precedes the cast, since 256 would wrap to 0 and turn the node fully
    // transparent.
    if (name == "opacity" && intOf(value, &i) && i >= 0 && i <= 255)
        return node->setOpacity(static_cast<GLubyte>(i)), true;
    if (name == "color" && colorOf(value, &c)) return node->setColor(c), true;

    // A Layer is finished within this block: names it does not know return false here and do not
    // reach flipX, flipY or plist below.
    if (auto* layer = dynamic_cast<Layer*>(node)) {
        if (name == "touchPriority" && intOf(value, &i)) return layer->setTouchPriority(i), true;
        if (name == "touchEnabled" && boolOf(value, &b)) return layer->setTouchEnabled(b), true;
        if (auto* menu = dynamic_cast<Menu*>(node)) {
            if (name == "enabled" && boolOf(value, &b)) return menu->setEnabled(b), true;
        }
        return false;
    }
    if (name == "flipX" && boolOf(value, &b)) return node->setFlipX(b), true;
    if (name == "flipY" && boolOf(value, &b)) return node->setFlipY(b), true;
    // Changes the shared frame cache and not the node, so later nodes of the layout can use these
    // frames as well.
    if (name == "plist") return SpriteFrameCache::getInstance()->addSpriteFramesWithFile(value);

    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        if (name == "picture") return sprite->setPicture(value);
        if (name == "frame") {
            SpriteFrame* fr = SpriteFrameCache::getInstance()->spriteFrameByName(value);
            if (!fr) return false;
            sprite->setDisplayFrame(fr);
            return true;
        }
        return false;
    }
    if (auto* s9 = dynamic_cast<Scale9Sprite*>(node)) {
        SpriteFrame* fr = nullptr;
        if (name == "picture") {
            Texture2D* tex = TextureCache::getInstance()->addImage(value);
            // Wraps the whole texture in a frame, from the origin to its full size, so that
            // "picture" and "frame" can share the code below.
            fr = tex ? SpriteFrame::createWithTexture(tex, Rect(Point(), tex->getContentSize())) : nullptr;
            if (!fr) return false;
        } else if (name == "frame") {
            fr = SpriteFrameCache::getInstance()->spriteFrameByName(value);
            if (!fr) return false;
        }
        if (fr) {
            s9->setSpriteFrame(fr);
            // Overwrites the node's size, which is why looks are applied in the first pass. With a
            // 40x40 frame and size="100,50", the size comes second and the node ends up 100x50.
            s9->setContentSize(fr->getOriginalSize());
            return true;
        }
        if (name == "capInsets" && floatsOf(value, 4, f)) return s9->setCapInsets(Rect(f[0], f[1], f[2], f[3])), true;
        if (name == "preferredSize" && floatsOf(value, 2, f) && f[0] >= 0 && f[1] >= 0)
            return s9->setPreferredSize(Size(f[0], f[1])), true;
        return false;
    }
    Label* label = dynamic_cast<Label*>(node);
    // For a menu item the text attributes go to the label inside it. If that label is not a Label
    // the pointer becomes null and the block below is skipped.
    if (auto* li = dynamic_cast<MenuItemLabel*>(node)) label = dynamic_cast<Label*>(li->getLabel());
    if (label) {
        bool handled = true;
        if (name == "text") label->setString(value);
        else if (name == "font") label->setFontName(value);
        else if (name == "fontSize" && floatsOf(value, 1, f) && f[0] > 0) label->setFontSize(f[0]);
        else if (name == "dimensions" && floatsOf(value, 2, f) && f[0] >= 0 && f[1] >= 0)
            label->setDimensions(Size(f[0], f[1]));
        else if (name == "hAlign" && (value == "left" || value == "center" || value == "right"))
            label->setHorizontalAlignment(value == "left"     ? TextHAlignment::LEFT
                                          : value == "center" ? TextHAlignment::CENTER
                                                              : TextHAlignment::RIGHT);
        else if (name == "vAlign" && (value == "top" || value == "center" || value == "bottom"))
            label->setVerticalAlignment(value == "top"      ? TextVAlignment::TOP
                                        : value == "center" ? TextVAlignment::CENTER
                                                            : TextVAlignment::BOTTOM);
        else handled = false;
        // An unhandled name goes on to the MenuItem tests, so "enabled" still works on an item
        // that has a label.
        if (handled) {
            // The item's own size has to follow its label, because a change of text, font or
            // dimensions can alter the label's extent.
            if (label != node) node->setContentSize(label->getContentSize());
            return true;
        }
    }
    if (auto* item = dynamic_cast<MenuItem*>(node)) {
        if (name == "enabled" && boolOf(value, &b)) return item->setEnabled(b), true;
        if (name == "selectedState" && boolOf(value, &b)) return b ? item->selected() : item->unselected(), true;
        if (auto* ms = dynamic_cast<MenuItemSprite*>(node)) {
            Sprite* look = nullptr;
            // Separates a name that is no look at all, which falls through to the final false,
            // from a look whose image failed to load, which returns false while the item keeps its
            // present image.
            bool isLook = true;
            if (name == "normal" || name == "selected" || name == "disabled") look = spriteFromPicture(value);
            else if (name == "normalFrame" || name == "selectedFrame" || name == "disabledFrame")
                look = spriteFromFrame(value);
            else isLook = false;
            if (isLook) {
                if (!look) return false;
                // One of six names is left at this point, and the first letter picks the slot for
                // both the picture and the frame form: "selected" and "selectedFrame" both start
                // with 's'.
                if (name[0] == 'n') ms->setNormalImage(look);
                else if (name[0] == 's') ms->setSelectedImage(look);
                else ms->setDisabledImage(look);
                return true;
            }
        }
    }
    return false;
}

// --- NodeLoaderLibrary --------------------------------------------------------

NodeLoaderLibrary* NodeLoaderLibrary::library() { return createWithInit<NodeLoaderLibrary>(); }

NodeLoaderLibrary* NodeLoaderLibrary::newDefaultNodeLoaderLibrary() {
    NodeLoaderLibrary* lib = library();
    lib->registerDefaultNodeLoaders();
    return lib;
}

// Gives back the reference that registerNodeLoader took for each loader still in the map.
NodeLoaderLibrary::~NodeLoaderLibrary() {
    for (auto& kv : m_loaders) kv.second->release();
}

void NodeLoaderLibrary::registerDefaultNodeLoaders() {
    // The reference from new goes to the autorelease pool, and registerNodeLoader takes one of its
    // own, so the library alone keeps the loader alive afterwards.
    auto add = [this](const char* name, NodeLoader* l) {
        l->autorelease();
        registerNodeLoader(name, l);
    };
    add("Node", new EngineLoader<Node>());
    add("Layer", new EngineLoader<Layer>());
    add("LayerColor", new EngineLoader<LayerColor>());
    add("Sprite", new EngineLoader<Sprite>());
    add("Scale9Sprite", new EngineLoader<Scale9Sprite>());
    add("Label", new EngineLoader<Label>());
    add("LabelTTF", new EngineLoader<Label>());
    add("Menu", new EngineLoader<Menu>());
    add("MenuItemImage", new EngineLoader<MenuItemImage>());
    add("MenuItemFont", new EngineLoader<MenuItemFont>());
    add("MenuItemLabel", new EngineLoader<MenuItemFont>());
    // Runs after the built-in names, so an extra loader with the same name replaces the engine's.
    // The factory is called anew for each library and its reference is not released here; it
    // should return an autoreleased loader, as loader() from ENG_LAYOUT_LOADER does.
    for (auto& kv : extraDefaults()) {
        NodeLoader* l = kv.second ? kv.second() : nullptr;
        if (l) registerNodeLoader(kv.first, l);
    }
}

void NodeLoaderLibrary::registerDefaultLoader(const std::string& className, std::function<NodeLoader*()> factory) {
    // A name already listed gets its factory replaced in place, so it stays in the list once.
    // Libraries built earlier keep the loader they have.
    for (auto& kv : extraDefaults()) {
        if (kv.first == className) {
            kv.second = std::move(factory);
            return;
        }
    }
    extraDefaults().emplace_back(className, std::move(factory));
}

void NodeLoaderLibrary::registerNodeLoader(const std::string& className, NodeLoader* loader) {
    if (!loader) return;
    // Retains before the old entry is released, so registering the same loader again under its
    // name cannot destroy it in between.
    loader->retain();
    auto it = m_loaders.find(className);
    if (it != m_loaders.end()) {
        it->second->release();
        it->second = loader;
    } else {
        m_loaders.emplace(className, loader);
    }
}

void NodeLoaderLibrary::unregisterNodeLoader(const std::string& className) {
    auto it = m_loaders.find(className);
    if (it == m_loaders.end()) return;
    it->second->release();
    m_loaders.erase(it);
}

// The pointer is borrowed: it may go stale once the name is registered again or removed, so a
// caller that runs other code meanwhile must retain it.
NodeLoader* NodeLoaderLibrary::getNodeLoader(const std::string& className) const {
    auto it = m_loaders.find(className);
    return it == m_loaders.end() ? nullptr : it->second;
}

// --- LayoutReader -------------------------------------------------------------

// Where "root" members and handlers of a subtree bind: the file's root or
// the nearest node of a custom class; "document" ones bind to the file's root.
struct LayoutReader::Scope {
    // Equal to fileRoot until a custom-class node below the file's root opens its own scope. A
    // Scope lives on the stack of the readElement call that made it and is valid during that
    // call's recursion.
    Node* root;
    Node* fileRoot;
};

LayoutReader* LayoutReader::create(NodeLoaderLibrary* library) { return createWithInit<LayoutReader>(library); }

bool LayoutReader::init(NodeLoaderLibrary* library) {
    if (!library) library = NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    // A default library arrives autoreleased, so without this reference it would be gone after the
    // next pool drain.
    library->retain();
    m_library = library;
    return true;
}

LayoutReader::~LayoutReader() { ENG_SAFE_RELEASE(m_library); }

// The returned pointer refers into the map. It survives later insertions but not
// forgetMemberName() for this node or clearMemberNames().
const std::string* LayoutReader::memberNameOf(const Node* node) {
    auto it = memberNames().find(node);
    return it == memberNames().end() ? nullptr : &it->second;
}

void LayoutReader::clearMemberNames() { memberNames().clear(); }

void LayoutReader::forgetMemberName(const Node* node) {
    auto& names = memberNames();
    if (!names.empty()) names.erase(node);
}

Node* LayoutReader::readNodeGraphFromFile(const std::string& file, Ref* owner, const std::string& rootClass) {
    bool ok = false;
    // A separate flag reports failure, so an empty file is not mistaken for an unreadable one; it
    // goes on to the parser and is reported as malformed.
    std::string xml = FileUtils::getInstance()->getFileData(file, &ok);
    if (!ok) {
        ENG_LOG_ERROR("layout %s: cannot read the file", file.c_str());
        return nullptr;
    }
    return readNodeGraphFromString(xml, file, owner, rootClass);
}

Node* LayoutReader::readNodeGraphFromString(const std::string& xml, const std::string& name, Ref* owner,
                                            const std::string& rootClass) {
    // Loaders and binding callbacks run in the middle of a read and may start another one on this
    // reader. Saving the state here and restoring it below gives the inner read its own owner,
    // file stack and node budget and leaves the outer read's intact.
    Ref* savedOwner = m_owner;
    std::string savedFile = m_currentFile;
    std::vector<std::string> savedStack;
    savedStack.swap(m_fileStack);
    const size_t savedCount = m_nodesRead;
    const bool savedOver = m_overBudget;
    m_owner = owner;
    m_nodesRead = 0;
    m_overBudget = false;
    Node* root = readDocument(xml, name, rootClass);
    // A tree cut off by the budget is incomplete, so it is dropped as a whole instead of being
    // returned with nodes missing.
    if (m_overBudget) root = nullptr;  // autoreleased; freed at the next drain
    m_owner = savedOwner;
    m_currentFile = savedFile;
    m_fileStack.swap(savedStack);
    m_nodesRead = savedCount;
    m_overBudget = savedOver;
    return root;
}

Node* LayoutReader::readDocument(const std::string& xml, const std::string& name, const std::string& rootClass,
                                 NodeLoader** rootLoader) {
    if (static_cast<int>(m_fileStack.size()) >= kMaxFileDepth) {
        ENG_LOG_ERROR("layout %s: sub-layouts nested too deep", name.c_str());
        return nullptr;
    }
    // Compares names as spelled. A cycle through differently spelled paths can pass this test and
    // is then stopped by kMaxFileDepth.
    for (const std::string& f : m_fileStack) {
        if (f == name) {
            ENG_LOG_ERROR("layout %s: includes itself", name.c_str());
            return nullptr;
        }
    }
    // NONET keeps the parser from fetching anything over the network. The other two flags silence
    // libxml2's own messages; the error below reports the failure instead.
    xmlDoc* doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), name.c_str(), nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    xmlNode* root = doc ? xmlDocGetRootElement(doc) : nullptr;
    xmlNode* top = nullptr;
    int tops = 0;
    if (isElem(root, "layout")) {
        for (xmlNode* c = root->children; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE) continue;
            // Counts child elements of every name, so a <node> with some other element beside it
            // gives 2 and is refused. Text and comments are not counted.
            ++tops;
            if (isElem(c, "node")) top = c;
        }
    }
    if (!top || tops != 1) {
        ENG_LOG_ERROR("layout %s: malformed (want one <node> inside <layout>)", name.c_str());
        if (doc) xmlFreeDoc(doc);
        return nullptr;
    }
    std::string savedFile = m_currentFile;
    m_currentFile = name;
    m_fileStack.push_back(name);
    // The null scope marks the element as its file's root. The parent is null as well, also for an
    // included file, so a loader has to cope with a root that has no parent.
    Node* node = readElement(top, nullptr, nullptr, rootClass, rootLoader);
    m_fileStack.pop_back();
    m_currentFile = savedFile;
    // The nodes do not depend on the document, because attr() copied the values handed to them.
    xmlFreeDoc(doc);
    return node;
}

// Works in a fixed order: create the node or read the include, apply properties, read and attach
// children, bind the handler, notify the node, bind the member. Returns null when this element
// fails, which costs a parent this one child but makes the read fail for a file's root.
Node* LayoutReader::readElement(void* element, Node* parent, const Scope* scope, const std::string& classOverride,
                                NodeLoader** usedLoader) {
    xmlNode* e = static_cast<xmlNode*>(element);
    const char* file = m_currentFile.c_str();
    // Once the budget is spent, the elements still waiting in the callers' loops return here at
    // once, without creating nodes or logging again.
    if (m_overBudget) return nullptr;
    // Node number 20000 is still made and the next one trips the limit. An include uses two: one
    // for the including element and one for the other file's root.
    if (++m_nodesRead > kMaxNodesPerRead) {
        ENG_LOG_ERROR("layout %s: more than %zu nodes in one read", file, kMaxNodesPerRead);
        m_overBudget = true;
        return nullptr;
    }
    // The override comes from rootClass or from the class of an including element. It is passed on
    // if the root is itself an include, so the outermost class given wins.
    std::string cls = classOverride.empty() ? attr(e, "class") : classOverride;
    std::string sub = attr(e, "file");
    Node* node = nullptr;
    NodeLoader* loader = nullptr;

    if (!sub.empty()) {
        // A sub-layout: the other file's root stands here; its own members
        // bind inside it. This element's class (when given) replaces the root's.
        bool ok = false;
        std::string xml = FileUtils::getInstance()->getFileData(sub, &ok);
        if (!ok) {
            ENG_LOG_ERROR("layout %s: cannot read sub-layout %s", file, sub.c_str());
            return nullptr;
        }
        NodeLoader* subRootLoader = nullptr;
        node = readDocument(xml, sub, cls, &subRootLoader);
        if (!node) {
            ENG_LOG_ERROR("layout %s: sub-layout %s not read", file, sub.c_str());
            return nullptr;
        }
        // The loader that made the other file's root also applies this
        // element's attributes (a custom loader's own properties included).
        loader = subRootLoader;
        for (xmlNode* c = e->children; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE) eng::logPriority(LogPriority::Warn, "layout %s: children of a sub-layout node are ignored", file);
    } else {
        if (cls.empty()) {
            ENG_LOG_ERROR("layout %s: a node without a class (line %d)", file, e->line);
            return nullptr;
        }
        loader = m_library->getNodeLoader(cls);
        if (!loader) {
            ENG_LOG_ERROR("layout %s: no loader for class %s (line %d)", file, cls.c_str(), e->line);
            return nullptr;
        }
        node = loader->createNode(parent, this);
        if (!node) {
            ENG_LOG_ERROR("layout %s: class %s could not be created (line %d)", file, cls.c_str(), e->line);
            return nullptr;
        }
    }
    // Both are held for the rest of the call, since the callbacks below could otherwise let go of
    // the node or unregister the loader while it is in use.
    RefGuard keep(node);
    RefGuard keepLoader(loader);
    NodeLoader* propLoader = loader ? loader : baseLoader();

    // Properties: the look first, then the rest in file order.
    for (int pass = 0; pass < 2; ++pass) {
        for (xmlAttr* a = e->properties; a; a = a->next) {
            std::string name = reinterpret_cast<const char*>(a->name);
            if (readerAttrs().count(name)) continue;
            // True when the attribute belongs to the other pass: "picture" is skipped in pass 1
            // and "position" in pass 0, so each attribute is applied once.
            if ((firstPass().count(name) != 0) != (pass == 0)) continue;
            std::string value = attr(e, name.c_str());
            bool handled = propLoader && propLoader->onHandleProperty(node, parent, name, value, this);
            if (!handled)
                eng::logPriority(LogPriority::Warn, "layout %s: property %s=\"%s\" not applied to %s (line %d)", file,
                                 name.c_str(), value.c_str(), cls.c_str(), e->line);
        }
    }

    const bool isRoot = scope == nullptr;
    // An including element below the root opens no scope, as the included root already opened one
    // in its own file. For a custom node inside a file, own.root is that node while own.fileRoot
    // stays the file's root.
    const bool opensScope = isRoot || (sub.empty() && loader && loader->isCustomClass());
    Scope own{node, isRoot ? node : scope->fileRoot};
    const Scope* inner = opensScope ? &own : scope;

    // An include has no children of its own to read; those in the other file were handled by
    // readDocument.
    if (sub.empty()) {
        if (m_depth >= kMaxNodeDepth) {
            ENG_LOG_ERROR("layout %s: nodes nested too deep (line %d)", file, e->line);
            return nullptr;
        }
        ++m_depth;
        for (xmlNode* c = e->children; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE) continue;
            if (!isElem(c, "node")) {
                eng::logPriority(LogPriority::Warn, "layout %s: <%s> ignored (line %d)", file,
                                 reinterpret_cast<const char*>(c->name), c->line);
                continue;
            }
            Node* child = readElement(c, node, inner, "");
            // Z order and tag were set from the child's attributes when it was read, so they are
            // passed on here. A child that failed has been logged and is left out while its
            // siblings are still read.
            if (child) node->addChild(child, child->getZOrder(), child->getTag());
        }
        --m_depth;
    }

    // Handler and member of this node bind where the node stands: the file's
    // own scope for a file's root, else the enclosing scope.
    const Scope* bindScope = isRoot ? &own : scope;
    bool present = false;
    std::string handler = attr(e, "handler", &present);
    if (present) bindHandler(node, propLoader, handler, attr(e, "handlerTarget"), bindScope);

    // By now the members and handlers below this node are bound, so onNodeLoaded can use them. An
    // include is left out because its root was notified when its own file was read.
    if (opensScope && sub.empty()) {
        if (auto* l = dynamic_cast<LayoutNodeLoadedListener*>(node)) l->onNodeLoaded(node, loader);
    }

    // Comes after onNodeLoaded, so the object above receives a node that has finished its own
    // setup. For an include this binds in the including file's scope, after the other file's root
    // has bound any member name of its own.
    std::string member = attr(e, "member", &present);
    if (present) bindMember(node, member, attr(e, "memberTarget"), bindScope);

    // Passes the loader up to the including element, through several levels if includes are
    // chained, so a custom loader also sees the attributes written there.
    if (usedLoader) *usedLoader = loader;
    return node;  // autoreleased
}

// The object a member or handler binds into: the scope's root (default) or
// the reader's owner. False, logged, for an unknown target kind.
bool LayoutReader::bindingTarget(const char* what, const std::string& name, const std::string& targetKind,
                                 const Scope* scope, Ref** target) const {
    if (targetKind.empty() || targetKind == "root") {
        *target = scope ? scope->root : nullptr;
        return true;
    }
    if (targetKind == "document") {
        *target = scope ? scope->fileRoot : nullptr;
        return true;
    }
    // With no owner given, this still returns true with a null target. The casts in bindMember and
    // bindHandler then give null, and the failure is logged there.
    if (targetKind == "owner") {
        *target = m_owner;
        return true;
    }
    ENG_LOG_ERROR("layout %s: %s %s has an unknown target %s", m_currentFile.c_str(), what, name.c_str(),
                  targetKind.c_str());
    return false;
}

void LayoutReader::bindMember(Node* node, const std::string& name, const std::string& targetKind,
                              const Scope* scope) {
    const char* file = m_currentFile.c_str();
    if (name.empty()) return;
    // Recorded before the target is looked up, so memberNameOf() finds the node even if the
    // binding fails. For an include, the name on the including element replaces one set by the
    // other file's root.
    memberNames()[node] = name;
    Ref* target = nullptr;
    if (!bindingTarget("member", name, targetKind, scope, &target)) return;
    // Which scope missed it: a member meant for the file's root but written
    // inside a node of a custom class binds there unless it says "document".
    const char* where = targetKind == "owner"                       ? "the reader's owner"
                        : targetKind == "document"                  ? "the file's root"
                        : scope && scope->root != scope->fileRoot ? "the nearest custom-class node"
                                                                    : "the file's root";
    // A cross-cast: the assigner interface does not derive from Ref, so the target's class has to
    // inherit from both for this to succeed.
    auto* assigner = dynamic_cast<LayoutMemberAssigner*>(target);
    if (!assigner) {
        ENG_LOG_ERROR("layout %s: member %s has no member assigner to bind to (%s, %s)", file, name.c_str(),
                      where, classOf(target).c_str());
        return;
    }
    // False means that no name in the target's onAssignMember matched. A node of the wrong kind
    // returns true from the BIND_MEMBER helper, which logs it, so it is not reported twice.
    if (!assigner->onAssignMember(target, name.c_str(), node))
        ENG_LOG_ERROR("layout %s: member %s not bound by %s, %s", file, name.c_str(), classOf(target).c_str(),
                      where);
}

void LayoutReader::bindHandler(Node* node, NodeLoader* loader, const std::string& name,
                               const std::string& targetKind, const Scope* scope) {
    const char* file = m_currentFile.c_str();
    if (name.empty()) return;
    Ref* target = nullptr;
    if (!bindingTarget("handler", name, targetKind, scope, &target)) return;
    auto* resolver = dynamic_cast<LayoutSelectorResolver*>(target);
    if (!resolver) {
        ENG_LOG_ERROR("layout %s: handler %s has no selector resolver", file, name.c_str());
        return;
    }
    if (auto* item = dynamic_cast<MenuItem*>(node)) {
        // The name is stored before it is resolved, so the item keeps it even when the resolver
        // does not know it.
        item->setHandlerName(name);
        SEL_MenuHandler sel = resolver->onResolveMenuSelector(target, name.c_str());
        if (!sel) {
            ENG_LOG_ERROR("layout %s: handler %s not resolved", file, name.c_str());
            return;
        }
        item->setTarget(target, sel);
        return;
    }
    // Nodes that are not menu items go through the value-changed route. The base
    // onBindControlHandler returns false, so a loader for a control has to override it or the
    // handler is reported below.
    SEL_ValueChanged sel = resolver->onResolveControlSelector(target, name.c_str());
    if (!sel) {
        ENG_LOG_ERROR("layout %s: control handler %s not resolved", file, name.c_str());
        return;
    }
    if (!loader || !loader->onBindControlHandler(node, target, sel))
        ENG_LOG_ERROR("layout %s: handler %s on a node that takes none", file, name.c_str());
}

// Returned by reference so that a caller can point it at its own vector. It must be set back to
// null before that vector dies, and until then layoutNameIs() matches nothing on this thread, so
// no BIND_ macro takes effect.
std::vector<std::string>*& layoutNameListing() {
    thread_local std::vector<std::string>* listing = nullptr;
    return listing;
}

}  // namespace eng
