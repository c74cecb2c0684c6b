#pragma once
// The college: the building tab, the learning tab (one hero's skill raised one level at a time, or
// repeatedly up to a chosen level) and the invention tab (fragment cards from a light that circles
// four result slots, the fragment store and its capacity).
#include <string>

#include "System/Hometown/BuildingPanel.h"

inline constexpr int kTagCollegeLayer = 1032;
namespace engine {
class Button;
}
struct SkillsItem;

class CollegeLayer : public BuildingPanel {
public:
    static constexpr float kAutoUpgradeDelay = 3.f;
    static constexpr float kLogLinePitch = 32.f;
    static constexpr float kLevelRowPitch = 46.f;
    // The roulette counts its pacing in thousandths of a tick budget: 5 at rest, 1 at full speed.
    static constexpr int kRouletteRest = 5;

    static CollegeLayer* create();
    static CollegeLayer* layer();
    static engine::Scene* scene();
    ~CollegeLayer() override;

    // ---- building tab
    void loadStateData(int level, int cost, int time);
    void updateStateData(float elapsed);
    void updateSilverCoin();
    void switchPanel(int tab);
    // ---- learning
    void loadWarriorListData();
    void viewWarriorInfo(int row);
    void loadLearnSkills(int skillId, int level);
    void updateLearnData(int newLevel, int oldLevel);
    void getSkillBooksCount();
    void showSkillInfo();
    void autoUpgrade(float elapsed);
    // ---- invention and the fragment store
    void loadSkillBooksDate();
    void viewSkillBooksInfo(int row);
    void getInventInfo();
    void updateInventData();
    void runAnimationFun(float elapsed);
    // Shows the invention cool-down up to the end time (0 stops it).
    void getInventCD(int endTime);
    void inventCoolTime(float elapsed);
    void setDebrisSize(bool bought);
    void deleteDebris(int kind, int count);

    // ---- buttons
    void onClose();
    void onUpgrade();
    void onState();
    void onLearnSkills();
    void onInventSkills();
    void onBeginInvent();
    void onBeginLearn();
    void onLearnAuto();
    void onSelect(engine::Node* button);
    void onDebris();
    void onDelete();
    void onStartUpgrade();
    void onStopUpgrade();

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;

    // The result slot (101 to 104) a result kind stops on: 104 for nothing collected or a kind the
    // slots do not have.
    static int resultSlot(int resultKind);

    int currentTab = 0;
    int selectedRow = -1;
    int heroCount = 0;
    int shownCost = 0;
    int selectedHeroId = 0;
    const SkillsItem* shownSkill = nullptr;
    int targetLevel = 0;
    int attempts = 0;
    // invention
    int selectedBookRow = -1;
    int bookRows = 0;
    int selectedBookId = 0;
    int cdShownFor = 0;
    int selectedSlot = -1;
    int countA = 0, countB = 0, countC = 0;
    // roulette
    int lightIndex = 0;
    int delayMs = kRouletteRest;
    int stepMs = kRouletteRest;
    int resultNumber = 0;
    int lap = 0;
    int stopMark = 0;
    bool stopFlag = false;
    int rouletteTicks = 0;

    engine::Node *sprHead = nullptr, *sprProfession = nullptr, *sprWarriorSkill = nullptr, *sprSkillBooks = nullptr,
                 *ttfDes = nullptr, *ttfCurrLevel = nullptr, *ttfNeedRes = nullptr, *ttfExistRes = nullptr,
                 *ttfUpTime = nullptr, *ttfWarriorName = nullptr, *ttfSkillsCount = nullptr, *ttfWSkillLevel = nullptr,
                 *ttfSkillCost = nullptr, *ttfSkillsName = nullptr, *ttfSkillDes = nullptr, *ttfSuccessRate = nullptr,
                 *ttfInventCost = nullptr, *ttfCDTime = nullptr, *ttfDebrisCount = nullptr, *ttfPart1Count = nullptr,
                 *ttfPart2Count = nullptr, *ttfPart3Count = nullptr, *ttfBookPro = nullptr, *svWarriorList = nullptr,
                 *svSkillsList = nullptr, *btnState = nullptr, *btnLearnSkills = nullptr, *btnInventSkills = nullptr,
                 *btnUp = nullptr, *nodeState = nullptr, *nodeLearnSkills = nullptr, *nodeInventSkills = nullptr,
                 *sprHero = nullptr, *nodeSkillInfo = nullptr, *nodeSkillRate = nullptr, *sprSkillRate = nullptr,
                 *ttfSkillRate = nullptr, *layerAutoUpgrade = nullptr, *nodeChooseLevel = nullptr,
                 *svLevelList = nullptr, *nodeUpgradeDisplay = nullptr, *svDisplay = nullptr, *ttfBookNum = nullptr;
    // Bound by the layout: the invent button and the resource node (icon, amount).
    engine::Button* btnInvent = nullptr;
    engine::Node* nodeRes = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    engine::Node* page(int tab);
    engine::Node* slot(int tag);
    void showSilver();
    void markRow(engine::Node* list, int oldRow, int newRow, int markIndex);
    void drawPart(int kind, int count);
    void drawDebrisCount();
    void drawCost();
    void endRoulette();
    void writeLog(const std::string& line, const engine::Color3B& color);
    const char* bookType(int bookId);

    engine::Node* m_btnInventNode = nullptr;
    bool m_bindingRows = false;
};
