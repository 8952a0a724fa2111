// The scene-layout reader: the input as a layout file, read with the default
// loaders and an owner class that takes members and handlers. The folder
// holds a picture, an atlas and sub-layouts (one that includes itself) for
// the input to name.
#include <cstdint>
#include <string>

#include "engine/Label.h"
#include "engine/LayoutReader.h"
#include "engine/Ref.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TestingRes.h"
#include "engine/TextureCache.h"
#include "fuzz/FuzzEnv.h"

namespace {

// Takes the members and the click handler that a layout names. The destructor releases both
// members, so each pointer stored here has to carry a reference of its own.
class Owner : public eng::Node, public eng::LayoutMemberAssigner, public eng::LayoutSelectorResolver {
public:
    ENG_CREATE_FUNC(Owner)
    ~Owner() override {
        ENG_SAFE_RELEASE(m_label);
        ENG_SAFE_RELEASE(m_node);
    }
    // Two names are matched, each with its node type; a name that neither binding takes ends in
    // false, which leaves the members as they were.
    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override {
        BIND_MEMBER(this, "m_label", eng::Label*, m_label);
        BIND_MEMBER(this, "m_node", eng::Node*, m_node);
        return false;
    }
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override {
        BIND_MENU_HANDLER(this, "onClick", Owner::onClick);
        return nullptr;
    }
    void onClick(eng::Ref*) {}

    eng::Label* m_label = nullptr;
    eng::Node* m_node = nullptr;
};

void prepare(const fuzzenv::Env& env) {
    env.write("pic.png", eng::testing::makePng(20, 10));
    env.write("sheet.png", eng::testing::makePng(64, 64));
    env.write("sheet.plist",
              "<plist><dict><key>frames</key><dict>"
              "<key>a.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>"
              "</dict></dict></plist>");
    env.write("ccb/sub.ccbi",
              "<layout><node class=\"Layer\" size=\"10,10\">"
              "<node class=\"Label\" member=\"m_label\" text=\"sub\"/></node></layout>");
    // Names itself as its own child, so a read of it ends only if the reader stops the nesting.
    env.write("ccb/self.ccbi", "<layout><node class=\"Node\"><node file=\"ccb/self.ccbi\"/></node></layout>");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzenv::Env& env = fuzzenv::Env::get();
    // The comma expression runs prepare once per process, on the first input; later inputs reuse
    // the same helper files, and only ccb/fuzz.ccbi is rewritten each time.
    static bool ready = (prepare(env), true);
    (void)ready;
    std::string xml(reinterpret_cast<const char*>(data), size);
    {
        Owner* owner = Owner::create();
        // Both guards last until the block closes, after the drain at its end, so owner and reader
        // stay held while pooled nodes that may refer to them go.
        eng::RefGuard keepOwner(owner);
        eng::LayoutReader* reader = eng::LayoutReader::create(nullptr);
        eng::RefGuard keepReader(reader);
        if (eng::Node* root = reader->readNodeGraphFromString(xml, "ccb/fuzz.ccbi", owner)) {
            eng::RefGuard keepRoot(root);
            root->getChildren();
        }
        // The same text as a file, so it may include itself.
        env.write("ccb/fuzz.ccbi", xml);
        reader->readNodeGraphFromFile("ccb/fuzz.ccbi", owner, "Layer");
        eng::AutoreleasePool::drain();
    }
    // Member names, frames and textures are shared across the process; clearing them keeps one
    // input's leftovers from changing how the next one reads. The last drain comes after the
    // guards and caches have let go.
    eng::LayoutReader::clearMemberNames();
    eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
    eng::TextureCache::getInstance()->removeAllTextures();
    eng::AutoreleasePool::drain();
    return 0;
}
