#pragma once
// What every fuzz entry shares: silent logs, a private temp folder as the
// engine's resource root and writable path, and a check that aborts.
#include <stdlib.h>
#include <unistd.h>

#include <libxml/xmlerror.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace fuzzenv {

// A property the decoder must keep: a violation is a finding.
#define FUZZ_CHECK(cond)                                                               \
    do {                                                                               \
        if (!(cond)) {                                                                 \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                              \
        }                                                                              \
    } while (0)

inline void quietXml(void*, const char*, ...) {}

class Env {
public:
    static Env& get() {
        static Env env;
        return env;
    }
    // Ends in '/'.
    const std::string& root() const { return m_root; }

    void write(const std::string& name, const std::string& data) const {
        std::string path = name[0] == '/' ? name : m_root + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
    }
    void write(const std::string& name, const uint8_t* data, size_t size) const {
        write(name, std::string(reinterpret_cast<const char*>(data), size));
    }

private:
    Env() {
        // Decoders log every bad input; the lines would only slow the run.
        eng::setLogSink([](eng::LogPriority, const std::string&) {});
        xmlSetGenericErrorFunc(nullptr, &quietXml);
        char tmpl[] = "/tmp/qc_fuzz_XXXXXX";
        const char* d = mkdtemp(tmpl);
        if (!d) std::abort();
        m_root = std::string(d) + "/";
        m_owner = getpid();
        eng::FileUtils::getInstance()->setResourceRoot(m_root);
        eng::FileUtils::getInstance()->setWritablePath(m_root + "writable");
    }
    ~Env() {
        std::error_code ec;
        if (getpid() == m_owner) std::filesystem::remove_all(m_root, ec);
    }

    std::string m_root;
    pid_t m_owner = 0;
};

}  // namespace fuzzenv
