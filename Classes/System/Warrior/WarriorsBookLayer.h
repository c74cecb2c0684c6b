#pragma once
// The hero catalogue ("Books.ccbi", tag 1113 at z 13): every hero of the game by catalogue column,
// the heroes met counted against the total; the chosen hero's star ratings, quality, skill and where
// to get it. Reads only the tables and the player and tavern models.
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"

namespace engine {
class ScrollView;
}  // namespace engine

inline constexpr int kTagWarriorsBookLayer = 1113;

class WarriorsBookLayer : public PlatformLayer,
                          public engine::MemberBinder,
                          public engine::SelectorResolver,
                          public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "Books.ccbi";
    static constexpr const char* kColumnRowFile = "option-books2.ccbi";
    static constexpr const char* kHeroRowFile = "option-books001.ccbi";
    static constexpr const char* kLoaderName = "WarriorsBookLayer";
    static constexpr const char* kButtonSheet = "books-2.plist";
    static constexpr const char* kButtonOff = "bt-books-01.png";
    static constexpr const char* kButtonOn = "bt-books-02.png";
    static constexpr float kColumnSpacing = 90.f;
    static constexpr float kColumnTop = 60.f;
    static constexpr float kHeroSpacing = 120.f;
    static constexpr float kColumnFontSize = 24.f;
    static constexpr int kFirstStarRow = 20;
    static constexpr int kStars = 5;
    // Hero row children by position.
    static constexpr int kHeroHighlight = 1, kHeroHead = 2, kHeroName = 5, kHeroStatus = 6;
    // Column row children by position.
    static constexpr int kColumnButton = 0, kColumnName = 1;

    static WarriorsBookLayer* create() { return engine::createAutoreleased<WarriorsBookLayer>(); }
    static WarriorsBookLayer* layer();

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void setColumn();
    void setWarriorListWithColumnNum(int column);
    void setWarriorInfo(int heroId, int column);
    void showStarMark(int stars, int rowTag);
    void showSkillInfoWithSkillId(int skillId);

    void onClose(engine::Object*, unsigned);

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    int currentColumn() const { return m_column; }
    int shownHero() const { return m_hero; }

    engine::ScrollView *svColumn = nullptr, *svList = nullptr;
    engine::Node *ttfCurrWarriorCount = nullptr, *ttfAllWarriorCount = nullptr, *nodeMain = nullptr,
                 *ttfQuality = nullptr, *sprWarriorSkill = nullptr, *nodeSkillInfo = nullptr, *ttfGetTips = nullptr,
                 *sprRollUp = nullptr, *sprRollDown = nullptr;

private:
    engine::Node* heroRow(int heroId) const;
    engine::Node* columnRow(int column) const;
    int m_column = -1;
    int m_hero = -1;
    int m_skillId = 0;
    bool m_didLoad = false;
};
