#pragma once
// What every web request shares: the service's base address, the web key,
// and sending a GET whose reply comes back on the main thread.
#include <functional>
#include <memory>
#include <string>

#include "engine/HttpClient.h"
#include "engine/Ref.h"

class CustomWebBase {
public:
    virtual ~CustomWebBase() = default;

    void setWebBase(const std::string& base, const std::string& key);
    std::string getWebBase() const { return webBase; }
    std::string getGameWebKey() const { return gameWebKey; }

protected:
    // Sends the GET with the web key as its tag. The request object is kept
    // alive until its handler has run or the HTTP client dropped it.
    void sendGet(eng::Ref* self, const std::string& url, std::function<void(const eng::HttpResponse&)> handler);

    // A reference to self, given back when the last copy goes (main thread).
    static std::shared_ptr<eng::Ref> hold(eng::Ref* self);

    std::string webBase;
    std::string gameWebKey;
};
