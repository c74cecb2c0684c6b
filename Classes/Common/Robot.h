#pragma once
// The built-in test player for quality assurance. So far only its running test and the stop the
// application needs when it goes to the background; the test kinds themselves join it later.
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

class Robot : public engine::Object {
public:
    static Robot* getInstance();
    virtual bool init();

    // Starts a test kind; kind 0 stops (and forgets the test to return to).
    virtual void doTest(E_RobotTest kind);
    // Stops every timer of the robot and returns to no running test.
    virtual void stopTest();

    E_RobotTest kind() const { return m_kind; }
    E_RobotTest resumeKind() const { return m_resumeKind; }

private:
    E_RobotTest m_kind = kRobotTestStop;
    E_RobotTest m_resumeKind = kRobotTestStop;
    int m_step = 0;
    int m_cycles = 0;
    int m_targetLevel = 200;
};
