#pragma once
// One mail row, made in code: the date, the text and a delete button that
// reports the row to its delete callback. Main thread only.
#include <string>

#include "engine/Node.h"
#include "engine/Selectors.h"

class MailCell : public eng::Node {
public:
    // Autoreleased, or null.
    static MailCell* create(int typeId, int time, const std::string& text, int mailId);
    bool initWithMail(int typeId, int time, const std::string& text, int mailId);

    // The target is not owned.
    void setDelCallBack(eng::Ref* target, eng::SEL_CallFuncN selector);
    void onDeleteClick(eng::Ref* sender);

    // Month, the month text, day, the day text, of a time in seconds.
    static std::string getDate(int time);

    int getMailId() const { return m_mailId; }
    int getTypeId() const { return m_typeId; }

private:
    int m_typeId = 0;
    int m_mailId = 0;
    eng::Ref* m_delTarget = nullptr;
    eng::SEL_CallFuncN m_delSelector = nullptr;
};
