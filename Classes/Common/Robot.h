#pragma once
// The built-in test player for quality assurance. The settings panel starts one of its test kinds;
// from then on, once a second, it drives the game's own screens as a player would: it finds the
// panels by their fixed tags and calls their button handlers. A step acts only in its game state and
// with its panel there; otherwise it waits for the next tick. Stock items are used when a resource
// runs short. The application stops it when it goes to the background.
#include <string>
#include <vector>

#include "engine/Object.h"

enum E_RobotTest {
    kRobotTestStop = 0,
    kRobotTestCampaign = 1,
    kRobotTestArena = 2,
    kRobotTestRelogin = 3,
    kRobotTestZoneChange = 4,
    kRobotTestStrengthen = 5,
    kRobotTestCityHall = 6,
    kRobotTestTechnology = 7,
    kRobotTestStopMessage = 8,
};

// The stock items the checks use.
inline constexpr int kRobotItemBlood = 300022;
inline constexpr int kRobotItemPrestige = 300031;
inline constexpr int kRobotItemGold = 300129;
inline constexpr int kRobotItemSilver = 300012;
inline constexpr int kRobotItemPower = 300043;

class Robot : public engine::Object {
public:
    static constexpr float kTick = 1.0f;
    static constexpr int kTargetLevel = 200;
    static constexpr int kLossesToStop = 3;
    static constexpr int kPowerGapToStop = 10000;
    static constexpr int kSuperStrengthenAbove = 80;

    static Robot* getInstance();
    virtual bool init();

    // Starts a test kind at step 0; kind 0 only forgets the test to return to. Away from the home
    // city the home scene comes first.
    virtual void doTest(E_RobotTest kind);
    // Stops every timer of the robot and returns to no running test.
    virtual void stopTest();
    // Stops the robot's timers and starts the next kind (the end of a detour).
    virtual void doNextTest(float dt);
    // The 1 s tick: the current kind's step.
    virtual void updateLogic(float dt);

    // Item checks: whether the resource reaches n; if not, the stock item is used when the package
    // holds it, else the item is asked for (once until a check passes or an item is used).
    bool checkBlood(int n);
    bool checkPrestige(int n);
    bool checkGoldCoin(int n);
    bool checkSilver(int n);
    bool checkPower(int n);
    // The message box asking for the listed items the package lacks (ids 0 are skipped); once
    // until the notice flag clears.
    void tipCard(int first, int second = 0, int third = 0);

    // "自动闯关【第 n 轮】" or, for the arena, "自动对战【第 n 轮】".
    static std::string cycleText(bool arena, int cycle);

    E_RobotTest kind() const { return m_kind; }
    E_RobotTest resumeKind() const { return m_resumeKind; }
    E_RobotTest nextKind() const { return m_nextKind; }
    int step() const { return m_step; }
    int cycles() const { return m_cycles; }
    int targetLevel() const { return m_targetLevel; }
    bool itemNoticeShown() const { return m_itemNotice; }
    bool ticking() const;

    // Process-wide: battles lost in a row, and the strengthen test's choice.
    static int lossCount;
    static int strengthenHeroIndex;
    static int strengthenPart;
    static int strengthenItemId;

private:
    void stepCampaign();
    void stepArena();
    void stepRelogin();
    void stepZoneChange();
    void stepStrengthen();
    void stepCityHall();
    void stepTechnology();
    void stepStopMessage();

    // The forge or the laboratory has caught up with the city hall: the city-hall test runs, then
    // this one again from step 0.
    void detourToCityHall();
    // Confirms the building panel's confirm dialog of that kind when checkGoldCoin(100) passes;
    // answers whether such a dialog was there.
    bool confirmDialog(engine::Object* panel, int tipKind);
    // Battle finished: the loss counter and the stop conditions; false when the robot stopped.
    bool judgeBattle();
    bool useItem(int itemId, bool wholeStack);
    bool check(int have, int n, int itemId, bool wholeStack);
    void showCycleText(bool arena);
    void next() { ++m_step; }

    int m_step = 0;
    int m_cycles = 0;
    E_RobotTest m_kind = kRobotTestStop;
    E_RobotTest m_resumeKind = kRobotTestStop;
    E_RobotTest m_nextKind = kRobotTestStop;
    int m_targetLevel = kTargetLevel;
    bool m_itemNotice = false;
    int m_techId = 0;
};
