#include "core/web/CustomWebBase.h"

#include <memory>

void CustomWebBase::setWebBase(const std::string& base, const std::string& key) {
    webBase = base;
    gameWebKey = key;
}

void CustomWebBase::sendGet(eng::Ref* self, const std::string& url,
                            std::function<void(const eng::HttpResponse&)> handler) {
    self->retain();
    // Released with the callback, on the main thread, whether it ran or not.
    std::shared_ptr<eng::Ref> hold(self, [](eng::Ref* r) { r->release(); });
    eng::HttpClient::getInstance()->get(url, gameWebKey,
                                        [hold, handler](const eng::HttpResponse& r) { handler(r); });
}
