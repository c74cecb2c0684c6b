#include "Common/Robot.h"

#include "engine/Director.h"

Robot* Robot::getInstance() {
    static Robot* instance = nullptr;
    if (!instance) {
        instance = new Robot();
        if (!instance->init()) {
            instance->release();
            instance = nullptr;
        }
    }
    return instance;
}

bool Robot::init() {
    m_targetLevel = 200;
    doTest(kRobotTestStop);
    return true;
}

void Robot::doTest(E_RobotTest kind) {
    m_step = 0;
    m_cycles = 0;
    m_kind = kind;
    m_targetLevel = 200;
    if (kind == kRobotTestStop) {
        m_resumeKind = kRobotTestStop;
        return;
    }
    if (m_resumeKind == kind) m_resumeKind = kRobotTestStop;
}

void Robot::stopTest() {
    engine::Director::getInstance()->getScheduler()->unscheduleAll(this);
    doTest(kRobotTestStop);
}
