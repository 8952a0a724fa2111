#pragma once
// The manager against game-server peers and the web peer on loopback.
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ManagerFixture.h"
#include "User.pb.h"
#include "tests/peers/GsPeer.h"
#include "tests/peers/WebPeer.h"

class FlowFixture : public ManagerFixture {
protected:
    void SetUp() override {
        ManagerFixture::SetUp();
        WebPeer::Options o;
        o.dataDir = m_dir + "/web";
        eng::FileUtils::createDirectories(o.dataDir + "/config");
        m_web.reset(new WebPeer(o));
        ASSERT_GT(m_web->start(), 0);
    }
    void TearDown() override {
        ManagerFixture::TearDown();
        m_web.reset();
    }

    void writeWeb(const std::string& name, const std::string& text) {
        std::ofstream(m_dir + "/web/" + name, std::ios::binary) << text;
    }
    // The packaged configuration (game 27, version 5, the web services on the
    // peer) and a downloaded one holding `sections`.
    void configure(const std::string& sections, const std::string& recommondPath = "/recommond") {
        const std::string base = m_web->base();
        std::ofstream(m_dir + "/res/game_config.xml")
            << "<config><game gameid=\"27\" confversion=\"5\"/><webs>"
            << "<web webkey=\"recommondurl\" weburl=\"" << base << recommondPath << "\"/>"
            << "<web webkey=\"gameconfigurl\" weburl=\"" << base << "/config/\"/>"
            << "<web webkey=\"modifyurl\" weburl=\"" << base << "/modify\"/>"
            << "<web webkey=\"activeconfurl\" weburl=\"" << base << "/active\"/>"
            << "</webs></config>";
        m_config->parseConfig();
        loadConfig("<root>" + sections + "</root>");
    }
    // A recommendation: {scene, {server ids}} entries in order.
    void recommend(const std::vector<std::pair<int, std::vector<int>>>& scenes) {
        std::string json = "{\"ret\":1,\"data\":[";
        for (size_t i = 0; i < scenes.size(); ++i) {
            json += (i ? "," : "") + std::string("{\"senceid\":") + std::to_string(scenes[i].first) +
                    ",\"serverlist\":[";
            for (size_t j = 0; j < scenes[i].second.size(); ++j)
                json += (j ? "," : "") + std::string("{\"serverid\":") + std::to_string(scenes[i].second[j]) + "}";
            json += "]}";
        }
        writeWeb("recommond.json", json + "]}");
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
    // The peer's side, run between frames on the test thread.
    bool awaitClient(gspeer::GsPeer& peer, int timeoutMs = 8000) {
        return pumpUntil([&] { return peer.acceptClient(5); }, timeoutMs);
    }
    // The next packet other than a heartbeat; false on time-out.
    bool nextPacket(gspeer::GsPeer& peer, gspeer::Packet& p, int timeoutMs = 8000) {
        return pumpUntil([&] { return peer.readPacket(p, 5) && p.cmdId != 105; }, timeoutMs);
    }
    // The next packet other than a heartbeat is of the command.
    bool awaitPacket(gspeer::GsPeer& peer, int cmdId) {
        gspeer::Packet p;
        if (!nextPacket(peer, p)) return false;
        EXPECT_EQ(p.cmdId, cmdId);
        return p.cmdId == cmdId;
    }
    // Connects, logs in (event 102) and takes the opening requests, whose
    // last is the item list.
    bool loginAt(gspeer::GsPeer& peer) {
        if (!awaitClient(peer) || !awaitPacket(peer, 100) || !peer.send(loginReply(0))) return false;
        gspeer::Packet p;
        do {
            if (!nextPacket(peer, p)) return false;
        } while (p.cmdId != 108);
        return pumpUntil([&] { return m_heard.count(102) == 1; });
    }

    std::unique_ptr<WebPeer> m_web;
};
