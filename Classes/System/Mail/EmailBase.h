#pragma once
// The base of the mail model and of each mail the mail box keeps: one mail record.
#include "Protocol/Mail/MailContent.h"

class EmailBase {
public:
    EmailBase() = default;
    explicit EmailBase(const S_EmailDetails& d) : details(d) {}
    EmailBase(const EmailBase&) = default;
    EmailBase& operator=(const EmailBase&) = default;
    virtual ~EmailBase() = default;
    virtual bool init() { return true; }

    S_EmailDetails details;
};
