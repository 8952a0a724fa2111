#pragma once
// The shared bridge with the Java side's answers given by the test
// (doAction is the only operation it replaces).
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/platform/BaseGamePlat.h"
#include "core/platform/PlatCallGate.h"

class ScriptedPlat : public BaseGamePlat {
public:
    ~ScriptedPlat() override { platgate::uninstall(this); }

    std::string doAction(platActionID id, std::string text) override {
        actions.emplace_back(id, text);
        auto it = answers.find(id);
        return it == answers.end() ? std::string() : it->second;
    }
    // The texts sent with the given action id, in order.
    std::vector<std::string> sent(int id) const {
        std::vector<std::string> out;
        for (const auto& a : actions)
            if (a.first == id) out.push_back(a.second);
        return out;
    }
    // Logs in as the given user at the given time (as a verified login does).
    void loginAs(int userId, int time) {
        PlatUserInfo info;
        info.userId = userId;
        info.time = time;
        onVerifyBack(301, &info);
        while (pendingMessages()) onGamePlatUpdate();
    }

    std::map<int, std::string> answers;
    std::vector<std::pair<int, std::string>> actions;
};
