#pragma once
// Target + member-function callbacks. The target is not owned. Every
// callback kind compares equal when target and selector are equal, so a
// timer or handler can be found (and stopped) by its selector.
#include <utility>

#include "engine/Ref.h"

namespace eng {

class Node;
class Texture2D;
class HttpClient;
class HttpResponse;

typedef void (Ref::*SEL_SCHEDULE)(float dt);
typedef void (Ref::*SEL_MenuHandler)(Ref* sender);
typedef void (Ref::*SEL_CallFunc)();
typedef void (Ref::*SEL_CallFuncN)(Node* node);
typedef void (Ref::*SEL_CallFuncND)(Node* node, void* data);
typedef void (Ref::*SEL_CallFuncO)(Ref* object);
// The texture, or null when the load failed.
typedef void (Ref::*SEL_TextureLoaded)(Texture2D* texture);
typedef void (Ref::*SEL_HttpResponse)(HttpClient* client, HttpResponse* response);
// sender and the control event bits.
typedef void (Ref::*SEL_ValueChanged)(Ref* sender, unsigned controlEvent);

template <typename Sel>
struct Callback {
    Ref* target = nullptr;
    Sel selector = nullptr;

    Callback() = default;
    Callback(Ref* t, Sel s) : target(t), selector(s) {}

    explicit operator bool() const { return target != nullptr && selector != nullptr; }
    bool operator==(const Callback& o) const { return target == o.target && selector == o.selector; }
    bool operator!=(const Callback& o) const { return !(*this == o); }

    // Calls target->*selector(args...) when both are set; does nothing otherwise.
    template <typename... Args>
    void operator()(Args&&... args) const {
        if (target && selector) (target->*selector)(std::forward<Args>(args)...);
    }
};

using ScheduleCallback = Callback<SEL_SCHEDULE>;
using MenuCallback = Callback<SEL_MenuHandler>;
using CallFuncCallback = Callback<SEL_CallFunc>;
using CallFuncNCallback = Callback<SEL_CallFuncN>;
using CallFuncNDCallback = Callback<SEL_CallFuncND>;
using CallFuncOCallback = Callback<SEL_CallFuncO>;
using TextureLoadedCallback = Callback<SEL_TextureLoaded>;
using HttpResponseCallback = Callback<SEL_HttpResponse>;
using ValueChangedCallback = Callback<SEL_ValueChanged>;

}  // namespace eng

#define schedule_selector(S) static_cast<::eng::SEL_SCHEDULE>(&S)
#define menu_selector(S) static_cast<::eng::SEL_MenuHandler>(&S)
#define callfunc_selector(S) static_cast<::eng::SEL_CallFunc>(&S)
#define callfuncN_selector(S) static_cast<::eng::SEL_CallFuncN>(&S)
#define callfuncND_selector(S) static_cast<::eng::SEL_CallFuncND>(&S)
#define callfuncO_selector(S) static_cast<::eng::SEL_CallFuncO>(&S)
#define texture_selector(S) static_cast<::eng::SEL_TextureLoaded>(&S)
#define httpresponse_selector(S) static_cast<::eng::SEL_HttpResponse>(&S)
#define valuechanged_selector(S) static_cast<::eng::SEL_ValueChanged>(&S)
#define cccontrol_selector(S) valuechanged_selector(S)
