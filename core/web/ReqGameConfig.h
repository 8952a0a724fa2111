#pragma once
// The downloadable game configuration: the address is built by the caller.
#include <string>

#include "core/web/CustomWebBase.h"
#include "core/web/IWeb.h"
#include "engine/Ref.h"

class ReqGameConfig : public eng::Ref, public CustomWebBase {
public:
    void setWebCallBack(IWeb* callback) { m_callback = callback; }
    // GET url as it is. Main thread.
    void reqGameConfig(std::string url);
    // Main thread.
    void onHttpRequestCompleted(const eng::HttpResponse& response);

private:
    IWeb* m_callback = nullptr;
};
