#pragma once
// The world boss: the alliances ranked by how far they got in their chain of bosses, the player's
// alliance's current boss with its health and layer rewards, the attack count and buying one more,
// the rank reward with its countdown and claim, a challenge sub-layer that starts the attack, and
// the list of rank rewards.
#include <array>
#include <vector>

#include "Protocol/Arena/ArenaData.h"
#include "System/Hometown/BuildingPanel.h"

inline constexpr int kTagBossWorldLayer = 1108;
inline constexpr int kTagBossWorldRewardLayer = 1112;

class BossWorldRewardLayer;

// The reward pop-ups both boss panels share: the item tooltip or the equipment tooltip of an id.
struct BossRewardPopups {
    engine::Node* item = nullptr;
    engine::Node* equip = nullptr;
    engine::Node* icon = nullptr;
    engine::Node* holes = nullptr;
    void hide();
    void show(int32_t itemId);
};

class BossWorldLayer : public BuildingPanel {
public:
    static constexpr float kRowHeight = 71.f;
    static constexpr int kZPanel = 10;
    static constexpr int kCells = 3;
    enum E_Action {
        kActionNone = -1,
        kActionStart = 3,
        kActionBack = 4,
        kActionConfirmBuy = 5,
        kActionCancelBuy = 6,
        kActionBossCard = 7,
    };

    static BossWorldLayer* create();
    static BossWorldLayer* layer();
    ~BossWorldLayer() override;

    void setData();
    void setRankScrollView();
    void addResr();
    void rewardTick(float elapsed);
    // An error answer to the claim: the button comes back.
    void claimRefused();

    void onClose();
    void onAddResurrection();
    void onChallenge();
    void onGetReward();
    void onRewardInfo();
    void onStartChallege();
    void onBack();

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    BossWorldRewardLayer* rewardList();

    int32_t rewardSeconds = 0;
    int pending = kActionNone;
    int32_t bossId = 0;
    std::array<int32_t, kCells> rewardIds{};

    engine::Node *leagueCurrRank = nullptr, *ttfResrCount = nullptr, *ttfResrTotal = nullptr, *btnGetReward = nullptr,
                 *ttfRewardTime = nullptr, *svList = nullptr, *ttfCurrLevel = nullptr, *ttfBossName = nullptr,
                 *spr9BossHp = nullptr, *ttfBossHp = nullptr, *sprBossHead = nullptr, *btnStartChallege = nullptr,
                 *ttfChalCount = nullptr, *ttfChalTotal = nullptr, *nodeItem = nullptr, *nodeEquip = nullptr,
                 *nodeInfo = nullptr, *nodeBossInfo = nullptr, *nodeSubLayer = nullptr, *sprPIcon = nullptr,
                 *bmfMaxGem = nullptr, *backBtn = nullptr, *ttfSilverConsume = nullptr, *btnConfirmBuy = nullptr,
                 *btnCancelBuy = nullptr, *nodeConfirmBuy = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    BossRewardPopups popups();
    // The boss part (level, name, picture, reward cells) of a layer; false without its table rows.
    bool showLayer(int32_t layer, bool withFrames);
    bool hit(engine::Node* node, engine::Touch* touch) const;
};

class BossWorldRewardLayer : public BuildingPanel {
public:
    static constexpr float kRowHeight = 100.f;
    static constexpr int kFirstRowTag = 10;
    static constexpr int kFirstCell = 3;

    static BossWorldRewardLayer* create();
    ~BossWorldRewardLayer() override;

    void setRewardList();
    void open();
    void onBack();

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // The cell a touch began on: row index and cell tag, -1 none.
    int touchedRow = -1;
    int touchedCell = -1;

    engine::Node *svList = nullptr, *nodeItem = nullptr, *nodeEquip = nullptr, *sprPIcon = nullptr,
                 *bmfMaxGem = nullptr, *backBtn = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    // The row index and cell tag under a touch: false when none.
    bool cellAt(engine::Touch* touch, int& row, int& cell);
};
