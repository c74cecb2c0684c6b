#pragma once
// What the underground-city map asks of its board while a turn plays.
class UgCityDelegate {
public:
    virtual ~UgCityDelegate() = default;
    virtual void startAction() = 0;
    virtual void doRotary(int steps) = 0;
    virtual void doMove() = 0;
    virtual void doEvent(int type) = 0;
    virtual void actionFinished() = 0;
};
