#pragma once
// The scene-layout reader: builds a node tree from a layout file (".ccbi",
// our own XML format, see engine/LAYOUT.md) and binds named nodes to the
// members and menu handlers of the classes that own them.
//
//   auto* lib = eng::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
//   lib->registerNodeLoader("AlertDialogLayer", AlertDialogLoader::loader());
//   auto* reader = eng::LayoutReader::create(lib);
//   eng::Node* n = reader->readNodeGraphFromFile("Hall/ccb/AlertDialog.ccbi", this);
//
// A class that takes members and handlers implements LayoutMemberAssigner
// and LayoutSelectorResolver with the macros at the end of this file:
//
//   bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override {
//       BIND_MEMBER(this, "m_pLabNickname", eng::Label*, m_pLabNickname);
//       return false;
//   }
//   eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override {
//       BIND_MENU_HANDLER(this, "onSeatClick", UserHeadBase::onSeatClick);
//       return nullptr;
//   }
//
// Members bound with BIND_MEMBER are retained: a member declared as
// eng::RefPtr<T> releases itself when the class dies; a raw T* member must
// be released in the class's destructor (ENG_SAFE_RELEASE). Main thread only.
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Selectors.h"

namespace eng {

class LayoutReader;

class LayoutMemberAssigner {
public:
    virtual ~LayoutMemberAssigner() = default;
    // True when the name was taken (also when it was refused for its kind,
    // which the binder logs itself).
    virtual bool onAssignMember(Ref* target, const char* memberName, Node* node) = 0;
};

class LayoutSelectorResolver {
public:
    virtual ~LayoutSelectorResolver() = default;
    // The handler for a menu item, or null.
    virtual SEL_MenuHandler onResolveMenuSelector(Ref* target, const char* selectorName) = 0;
    // The handler for a control's value-changed event, or null.
    virtual SEL_ValueChanged onResolveControlSelector(Ref*, const char*) { return nullptr; }
};

class NodeLoader;

class LayoutNodeLoadedListener {
public:
    virtual ~LayoutNodeLoadedListener() = default;
    // Called on a class node (a file's root or a node of a custom class)
    // when its subtree has been read and bound.
    virtual void onNodeLoaded(Node* node, NodeLoader* loader) = 0;
};

// Creates the nodes of one class name and applies their properties.
class NodeLoader : public Ref {
public:
    // The node, through its class's create() (construct + init + autorelease);
    // null when it cannot be made.
    virtual Node* createNode(Node* parent, LayoutReader* reader) = 0;
    // A node of a custom class is where the members and handlers of its
    // subtree bind (as a file's root is); the engine's own kinds are not.
    virtual bool isCustomClass() const { return true; }
    // Applies one attribute to the node; false when the attribute is not
    // known for its kind or its value is bad. The default handles every
    // property of the engine's node kinds (LAYOUT.md); override to add some
    // and call the base for the rest.
    virtual bool onHandleProperty(Node* node, Node* parent, const std::string& name, const std::string& value,
                                  LayoutReader* reader);
    // Binds a value-changed handler to a control; false when the node takes none.
    virtual bool onBindControlHandler(Node*, Ref*, SEL_ValueChanged) { return false; }
};

// The loader of a class with a static create().
template <typename T>
class NodeLoaderOf : public NodeLoader {
public:
    Node* createNode(Node*, LayoutReader*) override { return T::create(); }
};

// Loaders by class name. Retains its loaders.
class NodeLoaderLibrary : public Ref {
public:
    // Autoreleased, with the default loaders (the engine's node kinds and
    // whatever was added with registerDefaultLoader).
    static NodeLoaderLibrary* newDefaultNodeLoaderLibrary();
    // Autoreleased and empty.
    static NodeLoaderLibrary* library();
    ~NodeLoaderLibrary() override;
    bool init() { return true; }

    // Replaces an earlier loader of that name.
    void registerNodeLoader(const std::string& className, NodeLoader* loader);
    void unregisterNodeLoader(const std::string& className);
    NodeLoader* getNodeLoader(const std::string& className) const;
    void registerDefaultNodeLoaders();

    // Adds a kind to every later default library (engine widgets).
    static void registerDefaultLoader(const std::string& className, std::function<NodeLoader*()> factory);

private:
    std::map<std::string, NodeLoader*> m_loaders;
};

class LayoutReader : public Ref {
public:
    // Autoreleased; retains the library (a null library: the defaults).
    static LayoutReader* create(NodeLoaderLibrary* library);
    ~LayoutReader() override;
    bool init(NodeLoaderLibrary* library);

    // The file's root node (autoreleased), or null when the file cannot be
    // read, is malformed or its root cannot be made (logged). The owner gets
    // the members and handlers marked for the owner. rootClass, when not
    // empty, replaces the class named by the file's root.
    Node* readNodeGraphFromFile(const std::string& file, Ref* owner = nullptr, const std::string& rootClass = "");
    // The same from a text; name is used in log lines and for relative
    // sub-layout names.
    Node* readNodeGraphFromString(const std::string& xml, const std::string& name, Ref* owner = nullptr,
                                  const std::string& rootClass = "");
    // The root as T, or null (logged) when it is of another class.
    template <typename T>
    T* readNodeGraphFromFileAs(const std::string& file, Ref* owner = nullptr, const std::string& rootClass = "") {
        Node* n = readNodeGraphFromFile(file, owner, rootClass);
        T* t = dynamic_cast<T*>(n);
        if (n && !t) logError(__FILE__, __func__, __LINE__, "layout %s: root is not of the expected class", file.c_str());
        return t;
    }

    NodeLoaderLibrary* getLibrary() const { return m_library; }
    Ref* getOwner() const { return m_owner; }
    // The file being read (for log lines).
    const std::string& currentFile() const { return m_currentFile; }

    // Member names of the nodes read so far, by node (for test lookups).
    static const std::string* memberNameOf(const Node* node);
    static void clearMemberNames();
    // Called when a node dies, so that a later node at its address is not
    // taken for it.
    static void forgetMemberName(const Node* node);
    // Nodes one read may make, sub-layouts included; past it the read gives
    // null (a layout that fans out through its includes).
    static constexpr size_t kMaxNodesPerRead = 20000;

private:
    struct Scope;
    // rootLoader, when given, gets the loader that made the root.
    Node* readDocument(const std::string& xml, const std::string& name, const std::string& rootClass,
                       NodeLoader** rootLoader = nullptr);
    Node* readElement(void* element, Node* parent, const Scope* scope, const std::string& classOverride,
                      NodeLoader** usedLoader = nullptr);
    bool bindingTarget(const char* what, const std::string& name, const std::string& targetKind,
                       const Scope* scope, Ref** target) const;
    void bindMember(Node* node, const std::string& name, const std::string& targetKind, const Scope* scope);
    void bindHandler(Node* node, NodeLoader* loader, const std::string& name, const std::string& targetKind,
                     const Scope* scope);

    NodeLoaderLibrary* m_library = nullptr;
    Ref* m_owner = nullptr;  // not owned, set during a read
    std::string m_currentFile;
    std::vector<std::string> m_fileStack;
    int m_depth = 0;
    size_t m_nodesRead = 0;
    bool m_overBudget = false;
};

// The file's root as T, read with lib (null: the default loaders) and T's
// own loader registered under className; null (logged) as
// readNodeGraphFromFileAs.
template <typename T>
T* readLayoutAs(const std::string& className, const std::string& file, NodeLoaderLibrary* lib = nullptr) {
    if (!lib) lib = NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    auto* loader = new NodeLoaderOf<T>();
    lib->registerNodeLoader(className, loader);
    loader->release();
    return LayoutReader::create(lib)->readNodeGraphFromFileAs<T>(file);
}

// The binding macros' name test. While a listing is set (a test asking
// which names a class binds), each macro adds its name there and matches
// nothing.
std::vector<std::string>*& layoutNameListing();
inline bool layoutNameIs(const char* asked, const char* name) {
    if (std::vector<std::string>* listing = layoutNameListing()) {
        listing->push_back(name);
        return false;
    }
    return std::strcmp(asked, name) == 0;
}

// Used by BIND_MEMBER: a retained assignment of the node when it is a T.
template <typename Ptr>
bool layoutAssignMember(Ptr& member, Node* node, const char* name, const char* file, const char* func, int line) {
    using T = typename std::remove_pointer<Ptr>::type;
    T* p = dynamic_cast<T*>(node);
    if (!p) {
        logError(file, func, line, "member %s: the layout node is missing or of another kind", name);
        ENG_SAFE_RELEASE_NULL(member);
        return true;
    }
    if (p != member) {
        p->retain();
        ENG_SAFE_RELEASE(member);
        member = p;
    }
    return true;
}

// The same for a RefPtr member: it holds the reference, so nothing is to be
// released by hand.
template <typename Ptr, typename T>
bool layoutAssignMember(RefPtr<T>& member, Node* node, const char* name, const char* file, const char* func,
                        int line) {
    using K = typename std::remove_pointer<Ptr>::type;  // the kind asked for; a T or derived from it
    K* p = dynamic_cast<K*>(node);
    if (!p) logError(file, func, line, "member %s: the layout node is missing or of another kind", name);
    member.reset(p);
    return true;
}

}  // namespace eng

// Inside onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node).
#define BIND_MEMBER(SELF, NAME, TYPE, MEMBER)                                                              \
    do {                                                                                                   \
        if (target == static_cast<::eng::Ref*>(SELF) && ::eng::layoutNameIs(memberName, NAME)) {           \
            return ::eng::layoutAssignMember<TYPE>(MEMBER, node, NAME, __FILE__, __func__, __LINE__);      \
        }                                                                                                  \
    } while (0)

// Inside onResolveMenuSelector(eng::Ref* target, const char* selectorName).
#define BIND_MENU_HANDLER(SELF, NAME, METHOD)                                                 \
    do {                                                                                      \
        if (target == static_cast<::eng::Ref*>(SELF) && ::eng::layoutNameIs(selectorName, NAME)) \
            return menu_selector(METHOD);                                                        \
    } while (0)

// Inside onResolveControlSelector(eng::Ref* target, const char* selectorName).
#define BIND_CONTROL_HANDLER(SELF, NAME, METHOD)                                              \
    do {                                                                                      \
        if (target == static_cast<::eng::Ref*>(SELF) && ::eng::layoutNameIs(selectorName, NAME)) \
            return valuechanged_selector(METHOD);                                                \
    } while (0)

// Logs (error priority, with this file, function and line) a member that
// the layout did not provide.
#define ENG_CHECK_MEMBER(MEMBER)                                   \
    do {                                                           \
        if (!(MEMBER)) ENG_LOG_ERROR("member %s not bound", #MEMBER); \
    } while (0)

// A loader class for a class with a static create(): ENG_LAYOUT_LOADER(AlertDialogLoader, AlertDialogLayer).
#define ENG_LAYOUT_LOADER(LOADER, CLASS)                                             \
    class LOADER : public ::eng::NodeLoaderOf<CLASS> {                               \
    public:                                                                          \
        static LOADER* loader() {                                                    \
            LOADER* l = new LOADER();                                                \
            l->autorelease();                                                        \
            return l;                                                                \
        }                                                                            \
    }
