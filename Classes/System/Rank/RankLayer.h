#pragma once
// The military-rank ladder ("Rank.ccbi", tag 1020): every rank of the rank table as a card side by
// side (`RankNode`, "option-rank-new.ccbi"), the player's merit, the claim button of the current rank
// with its cool-down, and the card of a rank's hero on a tap.
#include <string>
#include <vector>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"

namespace engine {
class Button;
class ScrollView;
class TextLabel;
}  // namespace engine

inline constexpr int kTagRankLayer = 1020;

class RankNode : public PlatformLayer,
                 public engine::MemberBinder,
                 public engine::SelectorResolver,
                 public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "option-rank-new.ccbi";
    static constexpr const char* kLoaderName = "RankNode";
    static constexpr int kHeroBlockFirst = 15;
    static constexpr int kHeroBlockLast = 24;
    static constexpr int kTipBlockFirst = 25;
    static constexpr int kTipBlockLast = 27;

    static RankNode* create();
    static RankNode* node();

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void showHeroBlock(bool shown);
    void showTipBlock(bool shown);
    void onReceive(engine::Object* sender, unsigned event);

    engine::TextLabel* ttfRankName = nullptr;
    engine::TextLabel* ttfMeritorious = nullptr;
    engine::TextLabel* ttfSpiritCount = nullptr;
    engine::TextLabel* ttfReward = nullptr;
    engine::TextLabel* ttfWarriorCount = nullptr;
    engine::TextLabel* ttfWarriorName = nullptr;
    engine::TextLabel* ttfTip = nullptr;
    engine::TextLabel* ttfOff = nullptr;
    engine::Node* sprOff = nullptr;
    engine::Node* sprHero = nullptr;
    engine::Button* btnOn = nullptr;

private:
    void showBlock(int first, int last, bool shown);
    bool m_didLoad = false;
};

class RankLayer : public PlatformLayer,
                  public engine::MemberBinder,
                  public engine::SelectorResolver,
                  public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "Rank.ccbi";
    static constexpr const char* kLoaderName = "RankLayer";
    static constexpr int kTouchPriority = -2147483646;
    static constexpr float kCardWidth = 330.f, kCardWidthRetina = 165.f;

    static RankLayer* create();
    // The ladder read from its layout (null when it cannot be read).
    static RankLayer* layer();

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onLoadingTimeout(float elapsed) override;

    void loadNewRankData();
    void getRankState(bool claimable, int seconds);
    void GetReward(bool enabled);
    void showWarriorInfo(int heroId);
    void showSkillInfo(int skillId, int level);
    // false: the leave motion, then the ladder goes and the screen beneath takes touches again.
    void display(bool show);
    void onClose(engine::Object* sender, unsigned event);

    // The cards in rank order.
    const std::vector<RankNode*>& cards() const { return m_cards; }
    RankNode* claimTarget() const { return m_claim; }
    bool isCoolingDown() const { return m_coolingDown; }

    engine::ScrollView* svRankList = nullptr;
    engine::Node* nodeRes = nullptr;
    engine::Node* nodeWarriorInfo = nullptr;

private:
    void coolDownTick(float dt);
    std::vector<RankNode*> m_cards;
    RankNode* m_claim = nullptr;
    bool m_coolingDown = false;
    bool m_leaving = false;
    bool m_didLoad = false;
};
