/*
 * Opens the hall's main screen on a configuration that each test composes. The text from scenes()
 * goes to enter(), which leaves the hall if it is shown, loads the configuration and only then
 * switches to scene 2, so the screen is built from the new data. The layer it returns can be read
 * with label().
 */
#pragma once
// The hall's main screen on the whole shell: a configuration of regions and
// scenes, then scene 2 shown.
#include <string>

#include "ScreenFixture.h"
#include "engine/Label.h"
#include "lobbylayer/region/TableLayer.h"

class HallMainTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        start({{11, "default"}});
    }
    // regions: "type:scene,..." each with a scene configuration of its id.
    static std::string scenes(const std::string& regions, int lower = 100, int upper = 20000) {
        std::string r = "<regions>", t = "<scenes>";
        size_t at = 0;
        while (at < regions.size()) {
            size_t end = regions.find(',', at);
            // The last item has no comma after it; taking the end of the text puts the next start
            // past it and ends the loop.
            if (end == std::string::npos) end = regions.size();
            const std::string item = regions.substr(at, end - at);
            // "1:11" gives type 1 and scene 11. Without a colon the whole item serves as both.
            const std::string type = item.substr(0, item.find(':')), scene = item.substr(item.find(':') + 1);
            r += "<region senceid=\"" + scene + "\" normalpic=\"region_classic1.png\" touchpic=\"region_classic1_on.png\" "
                 "spacey=\"10\" sencetype=\"" + type + "\"/>";
            t += "<table scenetype=\"" + scene + "\" goldlower=\"" + std::to_string(lower) + "\" goldup=\"" +
                 std::to_string(upper) + "\" desc=\"Scene " + scene + "\" flag=\"-1\"/>";
            at = end + 1;
        }
        return r + "</regions>" + t + "</scenes>";
    }
    TableLayer* enter(const std::string& body) {
        // The current scene is not switched to again.
        if (shown() == "TableLayer" && !go(1, "LoginLayer")) return nullptr;
        configure(silentWebs() + body);
        // A failed switch gives null, so callers must check the result before using it.
        if (!go(2, "TableLayer")) return nullptr;
        return hall();
    }
    TableLayer* hall() { return et::shownScreenAs<TableLayer>(); }
    static std::string label(eng::Node* root, const char* member) {
        auto* l = dynamic_cast<eng::Label*>(et::findByMemberName(root, member));
        return l ? l->getString() : "<none>";
    }
};
