/*
 * Declares a panel that works on one of three lists at a time, with the tab constants naming the
 * list. The button handlers take no arguments, so what they act on has to come from the panel's
 * own state, such as the selected index, and not from a sender. The three protected overrides are
 * the hooks through which the base class gets the panel's fields, button actions and setup.
 */
#pragma once
// The tavern: recruit the heroes the server unlocked, fire own heroes, hire fired ones back, buy
// hero seats. Three tabs; the active tab's button is the disabled one.
#include "System/Hometown/BuildingPanel.h"

struct S_WarriorData;
struct SkillsItem;

inline constexpr int kTagPubLayer = 1039;

class PubLayer : public BuildingPanel {
public:
    static constexpr int kTabRecruit = 0;
    static constexpr int kTabOwn = 1;
    static constexpr int kTabFired = 2;

    static PubLayer* create();
    static PubLayer* layer();
    static engine::Scene* scene();
    ~PubLayer() override;

    // Buttons.
    void onClose();
    void onEnState();
    void onExState();
    void onFirState();
    void onEnlist();
    void onAddSeat();
    void onWarriorsBook();

    // Refreshes the replies call.
    void upDateUnlockInfo(float elapsed);
    void upDateFiredInfo(float elapsed);
    void upDateExistInfo();
    void pushWarriorData(int heroId);
    void popWarriorData(int heroId);
    void setMaxNumbers();
    void updateSilverCoin();

    void switchPanel(int tab);
    void setScrollView(int rows);
    void showSkillInfo();
    // The tab whose button is disabled (the recruit tab when none is).
    int activeTab();

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // Zero is an ordinary index and not a mark for "none", so it points at nothing while a list is
    // empty.
    int selectedIndex = 0;
    // Starts on the same tab that activeTab() falls back to, so the two agree before any button
    // has been disabled.
    int currentTab = kTabRecruit;
    int shownSkillId = 0;
    int shownSkillLevel = 0;

    // These stay null until they are assigned, and a layout without one of the nodes can leave its
    // pointer null.
    engine::Node *sprHero = nullptr, *sprProfession = nullptr, *ttfLevel = nullptr, *ttfPower = nullptr,
                 *ttfQualification = nullptr, *ttfPrice = nullptr, *ttfNum = nullptr, *ttfMaxNum = nullptr,
                 *ttfName = nullptr, *svwarrList = nullptr, *sprSkill = nullptr, *btnEnState = nullptr,
                 *btnExState = nullptr, *btnFirState = nullptr, *btnEnlist = nullptr, *btnAddSeat = nullptr,
                 *ttfpSilver = nullptr, *nodeSkillInfo = nullptr, *btnWarriorsBook = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    engine::Node* tabButton(int tab);
    engine::Node* listContainer();
    void moveMark(int index);
    void showHero(int heroId, int skillId, int skillLevel);
    void showCounts();
    void selectRecruit(int index);
    void selectOwn(int index);
    void selectFired(int index);
    void emptyLook(bool withButton);
    void resetSkillIcon();
    void barOpen();
};
