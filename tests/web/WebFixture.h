/*
 * Joins a local web server, the engine's HTTP client and a recording IWeb for tests of the web
 * layer. A test passes the recorder to the code it exercises, pumps the main thread until enough
 * calls have come in, and then reads the stored arguments.
 */
#pragma once
// A web peer on loopback over the shipped data files, a fresh HTTP client
// with short time-outs, and an IWeb that records every call.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/web/IWeb.h"
#include "engine/HttpClient.h"
#include "engine/TaskQueue.h"
#include "engine/Testing.h"
#include "tests/peers/MainPump.h"
#include "tests/peers/WebPeer.h"

struct WebCalls : IWeb {
    std::vector<std::pair<int, std::string>> modify;
    int configFailed = 0;
    std::vector<std::string> config;
    std::vector<std::pair<bool, std::vector<SenceServer>>> recommond;
    int activeFailed = 0;
    std::vector<ActiveConfigList> active;

    void onModifyRet(int ret, std::string text) override { modify.emplace_back(ret, text); }
    void onGameConfigFailed() override { ++configFailed; }
    void onGameConfig(std::string text) override { config.push_back(text); }
    void onRecommondServer(bool ok, std::vector<SenceServer> s) override { recommond.emplace_back(ok, s); }
    void onActiveConfigFailed() override { ++activeFailed; }
    void onActiveConfig(ActiveConfigList list) override { active.push_back(list); }

    // Each callback adds exactly one to this sum, whether it stores arguments or only counts, so a
    // wait can cover several kinds of call at once.
    size_t total() const {
        return modify.size() + configFailed + config.size() + recommond.size() + activeFailed + active.size();
    }
};

class WebFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::testing::resetCore();
        WebPeer::Options o;
        o.dataDir = QC_WEB_DATA_DIR;
        peer = std::make_unique<WebPeer>(o);
        ASSERT_GT(peer->start(), 0);
        eng::HttpOptions opt;
        // Shortens the stall limit so that tests of a silent server end quickly.
        opt.lowSpeedSeconds = 1;
        eng::HttpClient::getInstance()->setOptions(opt);
    }
    void TearDown() override {
        // The client goes first, so none of its transfers is still using the server when that is
        // taken down.
        eng::HttpClient::destroyInstance();
        peer.reset();
        eng::testing::resetCore();
    }

    // Pumps the main thread until the recorder has `n` calls in all.
    bool waitCalls(size_t n, int timeoutMs = 8000) {
        return mainpump::until([&] { return calls.total() >= n; }, timeoutMs);
    }
    std::string lastTarget() const {
        // Empty when no request has arrived, which also keeps back() off an empty list.
        auto r = peer->requests();
        return r.empty() ? std::string() : r.back().target;
    }

    std::unique_ptr<WebPeer> peer;
    WebCalls calls;
};
