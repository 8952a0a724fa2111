#pragma once
// A player's mailbox on the demo server: two system mails and one coin mail
// at login; a deletion drops the mail.
#include <string>
#include <vector>

namespace demo {

class DemoMailbox {
public:
    DemoMailbox();
    // The reply body of a mail list request (131) of that body.
    std::string listReply(const std::string& request) const;
    // The reply body of a deletion (132): the mails go, RetCode 0.
    std::string deleteReply(const std::string& request);
    size_t size() const { return m_mails.size(); }

private:
    struct Mail {
        int id;
        int kind;  // 0 system, 1 coin
        int time;
        std::string text;
    };
    std::vector<Mail> m_mails;
};

}  // namespace demo
