#pragma once
// The lobby of one team dungeon, sliding down over the dungeon list: the dungeon's name, condition,
// member counts, picture and rewards, then either its open teams (create one or join one) or the
// player's own team (members, start countdown, the leader's or the member's buttons). The server's
// messages drive most of it; the player's place in the lobby is the player model's lobby state.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/PlatformLayer.h"
#include "Protocol/Dungeon/DungeonData.h"
#include "engine/EditBox.h"
#include "engine/LayoutReader.h"

namespace engine {
class Button;
class ScrollView;
class TextLabel;
}  // namespace engine
class MFBDetail;
class MFBSet;

inline constexpr int kTagMFBDetail = 1081;

// The power-limit box: digits only, no leading lone "0"; an empty box ends as "0".
class MFBDetailEditBoxDelegate : public engine::EditBoxDelegate {
public:
    explicit MFBDetailEditBoxDelegate(MFBDetail* lobby) : m_lobby(lobby) {}
    void editBoxEditingDidBegin(engine::EditBox* box) override;
    void editBoxEditingDidEnd(engine::EditBox* box) override;
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* box) override;

private:
    MFBDetail* m_lobby;
};

class MFBDetail : public PlatformLayer,
                  public engine::MemberBinder,
                  public engine::SelectorResolver,
                  public engine::LoadListener {
public:
    static MFBDetail* create();
    static constexpr const char* kRowFile = "option-special2.ccbi";
    static constexpr int kTouchPriority = 2;
    static constexpr int kRewardRoom = 5;
    static constexpr int kMemberRoom = 9;

    ~MFBDetail() override;
    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void initWithLevel(int dungeon, int open, int members, int maxMembers, int rewardCount,
                       const std::array<int32_t, 2>* rewards);
    void updateTeams(int count, const S_MFBTeams* teams);
    void updateMembers(int count, const S_MFBMember* members, int seconds);
    void updateStartTime(float dt);
    void setAllianceLimit(int limit);
    void showItem(int itemId);

    void onClose(engine::Object* sender, unsigned event);
    void onCreate(engine::Object* sender, unsigned event);
    void onJoin(engine::Object* sender, unsigned event);
    void onStart(engine::Object* sender, unsigned event);
    void onEmbattle(engine::Object* sender, unsigned event);
    void onInvite(engine::Object* sender, unsigned event);
    void onDissolution(engine::Object* sender, unsigned event);
    void onViewEmbattle(engine::Object* sender, unsigned event);
    void onQuit(engine::Object* sender, unsigned event);
    void onLimit(engine::Object* sender, unsigned event);
    void onCreateConfirm(engine::Object* sender, unsigned event);
    void onCreateCancel(engine::Object* sender, unsigned event);
    void onQuitConfirm(engine::Object* sender, unsigned event);
    void onQuitCancel(engine::Object* sender, unsigned event);

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    engine::EditBox* getEbForceLimit() const { return m_ebForceLimit; }
    void setEbForceLimit(engine::EditBox* box) { m_ebForceLimit = box; }
    MFBSet* getPick() const;
    engine::Node* rowContainer() const;

    engine::TextLabel* ttfName = nullptr;
    engine::TextLabel* ttfMember = nullptr;
    engine::TextLabel* ttfMaxMember = nullptr;
    engine::TextLabel* ttfCond = nullptr;
    engine::Node* sprIcon = nullptr;
    engine::Node* nodeReward = nullptr;
    engine::Node* nodeTeams = nullptr;
    engine::Node* nodeMyTeam = nullptr;
    engine::Node* nodeInfo = nullptr;
    engine::ScrollView* svList = nullptr;
    engine::Node* nodeItem = nullptr;
    engine::TextLabel* ttfStartTime = nullptr;
    engine::Button* btnCreate = nullptr;
    engine::Button* btnJoin = nullptr;
    engine::Node* nodeCreate = nullptr;
    engine::Node* nodeJoin = nullptr;
    engine::Node* nodeCBoard = nullptr;
    engine::Node* nodeLimit = nullptr;
    engine::Node* nodeNoLimit = nullptr;
    engine::Node* nodeQBoard = nullptr;

    int dungeonId = -1;
    int open = 1;
    int warriorId = 0;
    int rowCount = 0;
    int selectedRow = -1;
    int selectedTeamId = -1;
    int powerLimit = 0;
    int allianceLimit = -1;  // -1 not chosen, 0 none, 1 alliance members only
    int shownItemId = -1;

private:
    // Empties the list and lays out `count` rows from the top; answers the container.
    engine::Node* fillRows(int count, const std::function<void(engine::Node* row, int index)>& fill);
    void showPick();
    void showEditBox(float dt);
    void openHeroCard();

    std::vector<engine::Ref<engine::Node>> m_rowPool;  // rows of earlier fills, ready for the next
    engine::EditBox* m_ebForceLimit = nullptr;
    std::unique_ptr<MFBDetailEditBoxDelegate> m_delegate;
    bool m_didLoad = false;
};

// The layout reader's maker of the class.
using MFBDetailLoader = engine::NodeLoaderFor<MFBDetail>;
