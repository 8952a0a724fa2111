/*
 * Stores the service address and key, and sends GETs that keep the requesting object alive through
 * a counted reference.
 */
#include "core/web/CustomWebBase.h"

#include <memory>

void CustomWebBase::setWebBase(const std::string& base, const std::string& key) {
    webBase = base;
    gameWebKey = key;
}

void CustomWebBase::sendGet(eng::Ref* self, const std::string& url,
                            std::function<void(const eng::HttpResponse&)> handler) {
    // Released with the callback, on the main thread, whether it ran or not.
    std::shared_ptr<eng::Ref> keep = hold(self);
    eng::HttpClient::getInstance()->get(url, gameWebKey,
                                        [keep, handler](const eng::HttpResponse& r) { handler(r); });
}

std::shared_ptr<eng::Ref> CustomWebBase::hold(eng::Ref* self) {
    // Paired with the release in the deleter; the shared_ptr gives back this one reference and
    // does not delete the object itself.
    self->retain();
    return std::shared_ptr<eng::Ref>(self, [](eng::Ref* r) { r->release(); });
}
