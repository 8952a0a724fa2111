#pragma once
// The app package's own files as the resource root, fresh engine singletons,
// the packaged text table and a running scene with a host layer that
// popups are added to.
#include <gtest/gtest.h>

#include <string>

#include "core/config/LangUtil.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/TestingRes.h"

namespace et = eng::testing;

// Counts the handler calls it gets and keeps the last sender.
class Recorder : public eng::Layer {
public:
    ENG_CREATE_FUNC(Recorder)
    void onOk(eng::Ref* sender) { ok++, last = sender; }
    void onCancel(eng::Ref* sender) { cancel++, last = sender; }
    int ok = 0;
    int cancel = 0;
    eng::Ref* last = nullptr;
};

class HallTest : public ::testing::Test {
protected:
    void SetUp() override {
        et::reset();
        eng::FileUtils::getInstance()->setResourceRoot(QC_RES_DIR);
        delete g_pLangUtil;
        g_pLangUtil = new LangUtil("tips.xml");
        scene = eng::Scene::create();
        host = Recorder::create();
        scene->addChild(host);
        eng::Director::getInstance()->runWithScene(scene);
        et::frame();
    }
    void TearDown() override {
        et::reset();
        delete g_pLangUtil;
        g_pLangUtil = nullptr;
    }
    // A button on the host layer under whatever a test opens; its taps count as host->ok.
    eng::MenuItem* buttonBelow() {
        eng::MenuItem* item = eng::MenuItemImage::create("Hall/common/dialog_btn.png", "Hall/common/dialog_btn.png",
                                                         host, menu_selector(Recorder::onOk));
        item->setPosition(eng::Point(100, 100));
        host->addChild(eng::Menu::create(item));
        et::frame();
        return item;
    }

    eng::Scene* scene = nullptr;
    Recorder* host = nullptr;
};
