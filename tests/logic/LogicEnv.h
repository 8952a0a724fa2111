#pragma once
// The services the logic reads, set up for a test: saved settings in a fresh
// temporary folder, a language table with the face marker, the clock.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/config/GameInfoSave.h"
#include "core/config/LangUtil.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"

struct LogicEnv {
    std::string dir;

    LogicEnv() {
        char tmpl[] = "/tmp/logic_test_XXXXXX";
        if (mkdtemp(tmpl)) dir = tmpl;
    }
    ~LogicEnv() {
        eng::UserDefault::destroyInstance();
        delete g_pLangUtil;
        g_pLangUtil = nullptr;
        if (!dir.empty()) std::system(("rm -rf '" + dir + "'").c_str());
    }
    // Empty saved settings, no language table, a fixed day.
    void reset() {
        eng::UserDefault::destroyInstance();
        eng::FileUtils::getInstance()->setWritablePath(dir);
        std::remove((dir + "/" + eng::UserDefault::fileName()).c_str());
        delete g_pLangUtil;
        g_pLangUtil = nullptr;
        setDay(20000);
    }
    void setNickName(int userId, const std::string& nick) { GameInfoSave::instance()->setNickName(userId, nick); }
    void setFaceMarker(const std::string& marker) {
        std::string path = dir + "/tips.xml";
        std::ofstream(path) << "<tips><tipstr id=\"STR_CHAT_FACE\" str=\"" << marker << "\"/></tips>";
        delete g_pLangUtil;
        g_pLangUtil = new LangUtil(path);
    }
    // Noon of that day number.
    void setDay(int64_t day) { eng::Clock::set((day * 86400 + 43200) * 1000000LL); }
};
