#pragma once
// What the welfare pages share: the item tooltip (nodeItem) and the hero card (heroDetail, also the
// page's child tagged 103), taps on reward pictures and claim buttons, the pressed claim buttons
// waiting for their replies, the lists built in a scroll view, and closing back to the hub.
//
// Claim replies carry no body, so a page remembers the buttons pressed, oldest first: each claim
// reply marks the oldest one claimed, and an error answer to the page's claim request drops it with
// its look unchanged. A button already waiting sends nothing again.
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "System/Hometown/BuildingPanel.h"

namespace engine {
class ScrollView;
class Touch;
}  // namespace engine

class WelfarePage : public BuildingPanel {
public:
    static constexpr int kTouchPriority = 2;
    static constexpr int kTagHeroDetail = 103;
    static constexpr float kRowGap = 5.f;

    bool init() override;
    ~WelfarePage() override;

    // The oldest pressed claim button whose reply is awaited, or null.
    engine::Node* getBtnTmp() const;
    // Queues a pressed claim button, with the mark its reply shows as well (or null).
    void setBtnTmp(engine::Node* button, engine::Node* mark = nullptr);
    // A claim reply: the oldest queued button is disabled with "已领取" and its mark shown; answers
    // the button (null when none was waiting).
    engine::Node* markClaimed();
    // The page's claim request was refused: its oldest queued button is dropped, unchanged.
    void claimRefused(int requestId);
    // Whether a request id is one of this page's claim requests.
    virtual bool isClaimRequest(int requestId) const = 0;

    // Closes the page: the hub takes touches again.
    void onClose();

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // The item pop-up for a reward id (the hero card for a hero).
    void showThingsInfo(engine::Node* anchor, int id);

    // A claim button's look by its E_RewardState.
    static void setClaimState(engine::Node* button, int state);

    engine::Node* nodeItem = nullptr;
    engine::Node* heroDetail = nullptr;

protected:
    // The page's own members, besides the two pop-ups.
    virtual std::vector<Member> pageMembers() = 0;
    std::vector<Member> members() override;
    // A tap the page handles itself first (cards, tiers); true when taken.
    virtual bool onPageTap(engine::Touch*) { return false; }
    // The claim buttons and reward pictures of the page's lists, rebuilt with them.
    void clearTaps();
    void addClaim(engine::Node* button, std::function<void()> send);
    void addPicture(engine::Node* picture);
    // The refill drops the waiting buttons with the rows they belonged to.
    void clearClaims() { m_waiting.clear(); }
    // Rows stacked from y 0 (the first row lowest) in a new container of the view.
    static void stackRows(engine::Node* view, const std::vector<engine::Node*>& rows, float gap);
    // Items side by side from x0, one item width apart, in a new container of the view.
    static void lineUp(engine::Node* view, const std::vector<engine::Node*>& items, float x0, float height);
    // A picture from a sheet the server named, only when both are plain file names.
    static void setServerPicture(engine::Node* sprite, const std::string& frame, const std::string& sheet);

private:
    struct S_Waiting {
        engine::Node* button;
        engine::Node* mark;
    };
    std::deque<S_Waiting> m_waiting;
    std::vector<std::pair<engine::Node*, std::function<void()>>> m_claims;
    std::vector<engine::Node*> m_pictures;
};

// The page of a claim request refused by the server drops its waiting button.
void welfareClaimRefused(int requestId);
