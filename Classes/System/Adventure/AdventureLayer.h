#pragma once
// The exploration panel.
//
// First form: the type and the gold label the response handlers set; the prize ring and the tries
// come with the panel's own work.
#include "Platform/PlatformLayer.h"
#include "engine/TextLabel.h"

class AdventureLayer : public PlatformLayer {
public:
    static AdventureLayer* layer();
    bool init() override;
    engine::TextLabel* getTtfGold() const { return m_gold; }

private:
    engine::TextLabel* m_gold = nullptr;
};
