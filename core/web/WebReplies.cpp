/*
 * Turns the JSON bodies of web replies into plain structures. Each parser first runs parseJson
 * over the whole body and checks the root's type, then reads members through Fields, which
 * supplies defaults and remembers a wrong type in ok. Results are gathered in a local object and
 * handed over at the very end, so a reply that fails halfway leaves the caller with an empty list
 * or the default ModifyReply, not with a partial one.
 */
#include "core/web/WebReplies.h"

#include <json/json.h>

#include <memory>

namespace webreply {
namespace {

bool parseJson(const std::string& body, Json::Value& root) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    // Text after the JSON value makes the parse fail instead of being ignored.
    builder["failIfExtra"] = true;
    builder["stackLimit"] = 64;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    try {
        return reader->parse(body.data(), body.data() + body.size(), &root, nullptr);
    } catch (const std::exception&) {
        return false;  // nesting past the stack limit
    }
}

// A missing or null member reads as the default; another type fails.
struct Fields {
    const Json::Value& object;
    // Once false it stays false, so a caller can read several members and test it once at the end.
    bool ok = true;

    const Json::Value* member(const char* key) const {
        // find expects an object, so other values are answered here as having no members.
        if (!object.isObject()) return nullptr;
        const Json::Value* v = object.find(key, key + std::char_traits<char>::length(key));
        return v && !v->isNull() ? v : nullptr;
    }
    int number(const char* key) {
        const Json::Value* v = member(key);
        if (!v) return 0;
        // isInt also takes a whole real such as 5.0; 5.5, a quoted "5" or 3000000000, which is
        // past the int range, clears ok.
        if (!v->isInt()) {
            ok = false;
            return 0;
        }
        return v->asInt();
    }
    std::string text(const char* key) {
        const Json::Value* v = member(key);
        if (!v) return std::string();
        if (!v->isString()) {
            ok = false;
            return std::string();
        }
        return v->asString();
    }
    const Json::Value* array(const char* key) {
        const Json::Value* v = member(key);
        // Null comes back for a missing member and for a wrong type alike; ok tells them apart.
        if (v && !v->isArray()) ok = false;
        return v && v->isArray() ? v : nullptr;
    }
    const Json::Value* object_(const char* key) {
        const Json::Value* v = member(key);
        if (v && !v->isObject()) ok = false;
        return v && v->isObject() ? v : nullptr;
    }
};

}  // namespace

bool parseRecommond(const std::string& body, std::vector<SenceServer>& servers) {
    servers.clear();
    Json::Value root;
    if (!parseJson(body, root) || !root.isObject()) return false;
    Fields top{root};
    const Json::Value* ret = top.member("ret");
    if (!ret || !ret->isInt() || ret->asInt() != 1) return false;
    const Json::Value* data = top.array("data");
    if (!data) return false;
    std::vector<SenceServer> list;
    for (const Json::Value& entry : *data) {
        if (!entry.isObject()) return false;
        Fields f{entry};
        SenceServer s;
        s.senceId = f.number("senceid");
        if (const Json::Value* serverlist = f.array("serverlist")) {
            for (const Json::Value& server : *serverlist) {
                Fields sf{server};
                if (!server.isObject()) return false;
                // A server without an id is kept as 0, so the list has one entry per server
                // object.
                s.serverIds.push_back(sf.number("serverid"));
                if (!sf.ok) return false;
            }
        }
        if (!f.ok) return false;
        list.push_back(std::move(s));
    }
    servers.swap(list);
    return true;
}

bool parseActiveConfig(const std::string& body, ActiveConfigList& list) {
    list.clear();
    Json::Value root;
    if (!parseJson(body, root) || !root.isArray()) return false;
    ActiveConfigList out;
    for (const Json::Value& entry : root) {
        if (!entry.isObject()) return false;
        Fields f{entry};
        ActiveConfigStr a;
        a.activename = f.text("activename");
        a.activeid = f.number("activeid");
        a.activesubid = f.number("activesubid");
        a.activelink = f.text("activelink");
        a.servertime = f.number("servertime");
        a.starttime = f.number("starttime");
        a.endtime = f.number("endtime");
        if (const Json::Value* res = f.object_("res")) {
            Fields rf{*res};
            a.res.module = rf.text("module");
            a.res.version = rf.number("version");
            a.res.url = rf.text("url");
            // rf has its own ok, which the check of f below does not cover.
            if (!rf.ok) return false;
        }
        if (!f.ok) return false;
        out.push_back(std::move(a));
    }
    list.swap(out);
    return true;
}

ModifyReply parseModifyReply(const std::string& body) {
    ModifyReply reply;
    Json::Value root;
    if (!parseJson(body, root) || !root.isObject()) return reply;
    Fields f{root};
    const Json::Value* ret = f.member("ret");
    // A missing ret must read as -1, not as the 0 that number would give: {"msg":"x"} yields -1
    // and "x".
    int code = ret ? f.number("ret") : -1;
    std::string msg = f.text("msg");
    if (!f.ok) return reply;
    reply.ret = code;
    reply.msg = msg;
    return reply;
}

}  // namespace webreply
