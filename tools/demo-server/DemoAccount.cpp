/*
 * Builds the starting state of a demo account and finds its buildings, bag items, heroes and mails
 * by id or slot. The seed adds one attachment list with each mail, so the same index serves both
 * vectors, and later changes must keep them in step. Item and hero lookups return pointers into
 * the account's own vectors, or null; such a pointer does not survive a change that moves the
 * elements.
 */
#include "DemoAccount.h"

#include "DemoCity.h"

namespace demo {

S_DemoAccount S_DemoAccount::seed() {
    S_DemoAccount a;
    for (int32_t site = 1; site <= kSites; ++site) a.buildingLevels[static_cast<size_t>(site - 1)] = cityLevel(site);
    a.houseIncome[0] = 120;  // house 2
    a.houseIncome[1] = 80;   // house 3
    a.houseIncome[3] = 60;   // house 5
    a.heroes = {{10001, "赵云", 12, 420.f, 1001}, {10002, "黄忠", 11, 380.f, 1002}, {10003, "演示英雄", 10, 350.f, 1003}};
    a.recruitable = {{10004, "关羽"}, {10007, "张飞"}, {10017, "孙尚香"}};
    // Rows of the shipped prop table: enough of the first two for the first recipe's synthesis.
    a.bag = {{0, 100001, 5}, {1, 100002, 2}, {2, 100003, 3}};
    const int32_t day = 1767225600;  // 2026-01-01 UTC
    auto mail = [&](int32_t id, int32_t type, const char* from, const char* title, const char* text) {
        S_EmailDetails m;
        m.id = id;
        m.type = type;
        // Mail 1 is stamped one hour after the start of the day, mail 2 two hours, and so on.
        m.time = day + id * 3600;
        m.senderId = id == 1 ? 0 : 80002;
        m.senderName = from;
        m.title = title;
        m.content = text;
        a.mails.push_back(m);
        // Added empty for every mail; the system mail below fills the list just added through
        // back(), which works only before the next mail call.
        a.attachments.emplace_back();
    };
    mail(1, kEmailSystem, "系统", "欢迎来到演示服务器", "主公，欢迎！附件是新手礼包。");
    a.attachments.back().push_back({0, 100001, 2});
    mail(2, kEmailPrivate, "赵云", "结盟邀请", "愿与主公共图大业。");
    mail(3, kEmailSystem, "系统", "竞技场奖励", "恭喜获得本周竞技场奖励。");
    return a;
}

int32_t S_DemoAccount::buildingLevel(int32_t buildId) const {
    return buildId >= 1 && buildId <= kSites ? buildingLevels[static_cast<size_t>(buildId - 1)] : 0;
}

S_PackItem* S_DemoAccount::itemInSlot(int32_t slot) {
    // A row whose count has dropped to 0 is passed over, so a used-up slot reads as empty.
    for (S_PackItem& item : bag)
        if (item.slot == slot && item.count > 0) return &item;
    return nullptr;
}

const S_DemoHero* S_DemoAccount::hero(int32_t heroId) const {
    for (const S_DemoHero& h : heroes)
        if (h.id == heroId) return &h;
    return nullptr;
}

S_EmailDetails* S_DemoAccount::mail(int32_t mailId) { return findBy(mails, &S_EmailDetails::id, mailId); }

}  // namespace demo
