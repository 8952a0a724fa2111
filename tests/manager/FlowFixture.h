#pragma once
// The manager against game-server peers on loopback, pumped like the main
// thread does, with bounded waits.
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ManagerFixture.h"
#include "User.pb.h"
#include "tests/peers/GsPeer.h"

class FlowFixture : public ManagerFixture {
protected:
    // Pumps frames until done() holds or the time is up.
    bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 8000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            m_sdk->onGameSDKUpdate();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    void pumpFor(int ms) {
        pumpUntil([] { return false; }, ms);
    }
    static std::string shardXml(int id, int port) {
        return "<server serverid=\"" + std::to_string(id) + "\" servername=\"S" + std::to_string(id) +
               "\" serverip=\"127.0.0.1\" serverport=\"" + std::to_string(port) + "\"/>";
    }
    static std::string loginReply(int ret) {
        test::Ans_Login m;
        m.set_ret(ret);
        m.set_retmsg(ret == 0 ? "ok" : "refused");
        m.set_time(1700000000);
        return gspeer::frame(100, 0, m.SerializeAsString());
    }
    PlatUserInfo account(int userId = 42) {
        PlatUserInfo a;
        a.flag = true;
        a.userId = userId;
        a.accountName = "nick" + std::to_string(userId);
        a.icon = 3;
        a.key = "cert";
        return a;
    }
    void login(PlatUserInfo a) { m_sdk->init(27, &a); }
    static std::vector<int> commands(const std::vector<gspeer::Packet>& packets) {
        std::vector<int> out;
        for (const gspeer::Packet& p : packets)
            if (p.cmdId != 105) out.push_back(p.cmdId);
        return out;
    }
};
