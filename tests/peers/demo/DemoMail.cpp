/*
 * Keeps one player's mails in memory and answers list and deletion requests from them, parsing
 * each request and serializing the reply. A deletion changes what later lists show.
 */
#include "tests/peers/demo/DemoMail.h"

#include <algorithm>

#include "Mail.pb.h"
#include "Normal.pb.h"

namespace demo {

namespace {
const int kMailTime = 1700000000;
}

DemoMailbox::DemoMailbox() {
    m_mails = {{501, 0, kMailTime - 86400, "Welcome to the tables! Quick start finds you a seat."},
               {502, 0, kMailTime, "The weekly match opens on Saturday."},
               {601, 1, kMailTime, "You received 2000 coins from the daily bonus."}};
}

std::string DemoMailbox::listReply(const std::string& request) const {
    mail::Req_MailsListMsg req;
    // A body that does not parse counts as kind 0, so the system mails are listed.
    const int kind = req.ParseFromString(request) ? req.typeid_() : 0;
    mail::Rsp_MailsListMsg list;
    for (const Mail& m : m_mails) {
        if (m.kind != kind) continue;
        mail::Mail* e = list.add_mail();
        e->set_content(m.text);
        e->set_typeid_(m.kind);
        e->set_hadread(false);
        e->set_mailid(m.id);
        e->set_time(m.time);
    }
    // Set after the loop because it depends on how many mails matched the kind.
    list.set_empty(list.mail_size() == 0);
    return list.SerializeAsString();
}

std::string DemoMailbox::deleteReply(const std::string& request) {
    mail::Req_DelMail req;
    // Ids that match no mail change nothing, and the reply carries retcode 0 either way.
    if (req.ParseFromString(request))
        for (int id : req.mailids())
            m_mails.erase(std::remove_if(m_mails.begin(), m_mails.end(), [id](const Mail& m) { return m.id == id; }),
                          m_mails.end());
    tutorial::Ans_NormalReturn ret;
    ret.set_retcode(0);
    ret.set_retmsg("ok");
    return ret.SerializeAsString();
}

}  // namespace demo
