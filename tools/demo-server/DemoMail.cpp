// The demo account's mail box: the list of a type, a mail's details (which reads it), deleting, the
// counts, taking a mail's attachments (once), and sending a mail, which its receiver answers.
#include <algorithm>

#include "DemoProtocol.h"
#include "DemoMenuRequests.h"
#include "DemoRequests.h"
#include "Protocol/Mail/MailMessages.h"

namespace demo {
namespace {

int32_t unreadCount(const S_DemoAccount& account) {
    return static_cast<int32_t>(
        std::count_if(account.mails.begin(), account.mails.end(), [](const S_EmailDetails& m) { return m.read == 0; }));
}

}  // namespace

void answerMailList(DemoCall& call) {
    PacketEmailList list;
    list.init();
    list.listType = call.intAt(0);
    // A negative start is raised to 0, and a wanted count of 0 or less falls back to a page of 10.
    const int32_t start = std::max(0, call.intAt(4));
    const int32_t wanted = call.intAt(8) > 0 ? call.intAt(8) : 10;
    int32_t index = 0;
    for (const S_EmailDetails& m : call.account.mails) {
        if (list.listType != kEmailAll && m.type != list.listType) continue;
        // Counted before the page test, so the total covers every mail of the type. With 25
        // matches, start 10 and wanted 10, matches 0 to 9 are passed over, 10 to 19 are copied and
        // the total is 25.
        ++list.total;
        if (index++ < start || static_cast<int32_t>(list.mails.size()) >= wanted) continue;
        // A copy, so clearing the text leaves the stored mail whole for the details request.
        S_EmailDetails entry = m;
        entry.content.clear();  // only the details carry the text
        list.mails.push_back(entry);
    }
    list.start = start;  // the page's start: a first page (0) replaces the box's list, a later one extends it
    call.reply(41301, replyBody(list));
}

void answerMailDetails(DemoCall& call) {
    S_EmailDetails* mail = call.account.mail(call.intAt(0));
    if (!mail) return call.refuse(kErrorBadParameter);
    mail->read = 1;
    PacketEmailDetails details;
    details.init();
    details.details = *mail;
    details.claimId = mail->id;
    // Attachments are held in a list parallel to the mails, so the mail's position in its vector
    // finds them.
    details.attachments = call.account.attachments[static_cast<size_t>(mail - call.account.mails.data())];
    call.reply(41302, replyBody(details));
}

void answerMailDelete(DemoCall& call) {
    S_EmailDetails* mail = call.account.mail(call.intAt(0));
    if (!mail) return call.refuse(kErrorBadParameter);
    // The position and the id are taken before the erase, which invalidates the pointer. Both
    // lists then lose the same index, or later mails would show their neighbour's attachments.
    const size_t at = static_cast<size_t>(mail - call.account.mails.data());
    PacketDelEMail deleted;
    deleted.init();
    deleted.mailId = mail->id;
    call.account.mails.erase(call.account.mails.begin() + static_cast<long>(at));
    call.account.attachments.erase(call.account.attachments.begin() + static_cast<long>(at));
    call.reply(41303, replyBody(deleted));
}

void answerMailCount(DemoCall& call) {
    PacketEmailCount count;
    count.init();
    count.count = static_cast<int32_t>(call.account.mails.size());
    count.unread = unreadCount(call.account);
    call.reply(41307, replyBody(count));
}

void answerMailAttachments(DemoCall& call) {
    S_EmailDetails* mail = call.account.mail(call.intAt(0));
    if (!mail) return call.refuse(kErrorBadParameter);
    auto& items = call.account.attachments[static_cast<size_t>(mail - call.account.mails.data())];
    if (items.empty()) return call.refuse(kErrorBadParameter, "附件已领取");
    // Room is checked before the reply and the grants, so a refusal here leaves the attachments in
    // place.
    for (const S_AttachmentItems& item : items)
        if (!bagHasRoomFor(call.account, item.itemId)) return call.refuse(kErrorBadParameter, "背包已满");
    PacketEmailItems taken;
    taken.init();
    taken.result = 0;
    // Replied first, so the answer goes ahead of the slot pushes that the grants add.
    call.reply(41309, replyBody(taken));
    for (const S_AttachmentItems& item : items) grantItem(call, item.itemId, item.count);
    // This is a reference into the account, and the emptied list is what refuses a second claim.
    items.clear();
}

void answerMailSend(DemoCall& call) {
    PacketSendEmail sent;
    const bool whole = readRequest(call, sent);
    const S_DemoPlayer* to = nullptr;
    for (const S_DemoPlayer& p : call.account.menu.friends)
        if (p.id == sent.receiverId) to = &p;
    if (!whole || !to) return call.refuse(kErrorBadParameter, "只能给好友发送邮件");
    if (sent.title.empty()) return call.refuse(kErrorBadParameter, "邮件标题不能为空");
    call.reply(41304, BodyWriter());
    // The friend answers at once.
    deliverMail(call.account, kEmailPrivate, to->id, to->name, "回复：" + sent.title, "已收到主公的来信。");
}

}  // namespace demo
