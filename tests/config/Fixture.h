/*
 * Points the engine's process-wide singletons at a fresh temp directory for each test and undoes
 * that afterwards. SetUp must finish before a test creates an object that reads files, since the
 * roots and the log sink are set there. Captured lines collect in m_log, which logged() searches.
 */
#pragma once
// A private resource root and writable path per test, and a log capture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

class ConfigFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/qc_config_XXXXXX";
        // mkdtemp writes the final name into its argument, so the template has to be a writable
        // array.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        eng::FileUtils::destroyInstance();
        eng::FileUtils::getInstance()->setResourceRoot(m_dir + "/res");
        eng::FileUtils::getInstance()->setWritablePath(m_dir + "/w/");
        eng::FileUtils::createDirectories(m_dir + "/res");
        eng::UserDefault::destroyInstance();
        eng::setLogSink([this](eng::LogPriority, const std::string& line) { m_log.push_back(line); });
    }
    void TearDown() override {
        // The sink captures this, so it is removed before the fixture and its m_log go away.
        eng::setLogSink(nullptr);
        eng::UserDefault::destroyInstance();
        eng::FileUtils::destroyInstance();
        std::string cmd = "rm -rf '" + m_dir + "'";
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cleanup";
    }
    void writeResource(const std::string& name, const std::string& text) {
        std::ofstream(m_dir + "/res/" + name, std::ios::binary) << text;
    }
    // Matches any part of a captured line.
    bool logged(const std::string& line) const {
        for (const auto& l : m_log)
            if (l.find(line) != std::string::npos) return true;
        return false;
    }

    std::string m_dir;
    std::vector<std::string> m_log;
};
