#pragma once
// The alliance panel: the alliance list in pages of twelve with the details of the alliance tapped,
// founding, applying, leaving, the message board, the badge (text and upgrade), the alliance mail,
// and the member-only tabs: members (kick, appoint), applicants (accept, refuse), technologies
// (default, donation) and the own alliance's state page. Response handlers find it under
// kTagLeagueLayer on the running scene's first child.
#include <string>
#include <vector>

#include "Protocol/League/LeagueData.h"
#include "System/Hometown/BuildingPanel.h"
#include "engine/EditBox.h"

namespace engine {
class Touch;
}  // namespace engine
class EditBoxAdditions;

inline constexpr int kTagLeagueLayer = 1056;

// The tabs.
enum E_LeaguePanel {
    kLeaguePanelJoin = 1,
    kLeaguePanelMember = 2,
    kLeaguePanelTech = 3,
    kLeaguePanelState = 4,
    kLeaguePanelApply = 5,
};

// The bodies of the confirm tip, by their node tags.
enum E_leagueTipType {
    kLeagueTipBadgeText = 102,
    kLeagueTipBadgeUpgrade = 103,
    kLeagueTipDonate = 104,
    kLeagueTipJoin = 105,
    kLeagueTipLeave = 106,
};

// The donation box's delegate: only digits may stand first; a wrong first character empties the box
// and, when editing ends, asks for a valid number.
class LeagueEbDelegate : public engine::EditBoxDelegate {
public:
    void editBoxEditingDidEnd(engine::EditBox* box) override;
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
};

class LeagueLayer : public BuildingPanel {
public:
    static constexpr int kPageSize = 12;
    static constexpr float kTabLoading = 10.f;
    static constexpr int kTouchPriority = 2;

    static LeagueLayer* create();
    static LeagueLayer* layer();
    static engine::Scene* scene();
    ~LeagueLayer() override;

    // The name of a job (empty for an unknown one).
    static std::string getLeagueJobName(int job);
    // The medal picture of a job (empty for an unknown one).
    static std::string getLeagueJobMedal(int job);

    // ---- called by the response handlers
    void loadSvJoin();
    void updateLeague(int id);
    void switchUpdateInfo();
    void setIsMemberData(int id);
    void createSuccessed();
    void resetInfo();
    void DesChangeSuccessed();
    void iconChangeSuccessed();
    void iconUpgradeSuccessed();
    void onTipCancel();
    void onJoin();
    // Hides both edit boxes, the create form and every tip; the panel takes touches again.
    void hideAllTipsNode();
    void hideKeyBoard();
    void loadSvMembers();
    void setPlayerInfo(int memberId);
    void onTipInfoCancel();
    void loadSvApply();
    void onHideApplyTip();
    void loadSvTech();
    void updateTechInfo();
    // Clears the waiting mark of a tab and hides the loading indicator.
    void tabAnswered();

    // ---- the panel's own steps
    void switchPanel(int tab);
    void switchTipsType(int kind);
    void updateInfo();
    void setLeagueDatas();
    void setApplyerInfo(int applicantId);
    void loadTechList(int techId);
    void sequenceJobs();

    // ---- selectors of the layout
    void onClose();
    void onMember();
    void onTech();
    void onState();
    void onApply();
    void onQuit();
    void onEdit();
    void onCreateConfirm();
    void onCreateCancel();
    void onChangeIcon();
    void onUpgradeIcon();
    void onTipConfirm();
    void onLeagueEmail();
    void onDefault();
    void onDonate();
    void onTipInfoConfirm();
    void onTipInfoJob();
    void onApplyConfirm();
    void onApplyCancel();

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onLoadingTimeout(float elapsed) override;

    // ---- panel state
    int currentTab = kLeaguePanelJoin;
    int selectedLeague = -1;
    int totalPages = 1;
    int currentPage = 1;
    int pageStep = 0;
    bool pagingBusy = false;
    int lastStart = 1;
    float dragStartY = 0;
    float dragEndY = 0;
    bool replyPending = true;
    bool quitMeansJoin = false;
    bool editMeansCreate = false;
    int tipKind = kLeagueTipBadgeText;
    std::string enteredText;
    int selectedTech = 1;
    int selectedMember = 0;
    int applySkip = 0;
    int applyPage = 1;
    int applyPages = 1;
    std::vector<int> memberRows;  // member ids, by job (sequenceJobs)

    // The one-line box now shown (badge text, donation, message board, the create form's name) and
    // the create form's description box.
    EditBoxAdditions* lineBox() const { return m_line; }
    EditBoxAdditions* descriptionBox() const { return m_description; }
    engine::Node* messageLabel() const { return m_messageLabel; }

    // ---- layout members
    engine::Node* nodeJoin = nullptr;
    engine::Node* nodeMember = nullptr;
    engine::Node* nodeTech = nullptr;
    engine::Node* nodeState = nullptr;
    engine::Node* btnJoin = nullptr;
    engine::Node* btnMember = nullptr;
    engine::Node* btnTech = nullptr;
    engine::Node* btnState = nullptr;
    engine::Node* btnApply = nullptr;
    engine::Node* svUnion = nullptr;
    engine::Node* sprUnion = nullptr;
    engine::Node* ttfFirst = nullptr;
    engine::Node* ttfUnionName = nullptr;
    engine::Node* ttfNumber = nullptr;
    engine::Node* ttfLevel = nullptr;
    engine::Node* ttfplayer = nullptr;
    engine::Node* svTTF = nullptr;
    engine::Node* btnQuit = nullptr;
    engine::Node* btnEdit = nullptr;
    engine::Node* ttfcurPage = nullptr;
    engine::Node* ttftotalPage = nullptr;
    engine::Node* ebContent = nullptr;
    engine::Node* sprLeagueName = nullptr;
    engine::Node* sprLeagueContent = nullptr;
    engine::Node* sprEdit = nullptr;
    engine::Node* nodeCreateLeague = nullptr;
    engine::Node* nodeTipCreate = nullptr;
    engine::Node* sprLeague = nullptr;
    engine::Node* ttfStateFirst = nullptr;
    engine::Node* ttfCreater = nullptr;
    engine::Node* ttfDate = nullptr;
    engine::Node* ttfLevel2 = nullptr;
    engine::Node* ttfIconLv = nullptr;
    engine::Node* ttfcostGold = nullptr;
    engine::Node* ttfcostDes = nullptr;
    engine::Node* btnChangeIcon = nullptr;
    engine::Node* btnUpgradeIcon = nullptr;
    engine::Node* svMember = nullptr;
    engine::Node* sprTech = nullptr;
    engine::Node* ttfTechName = nullptr;
    engine::Node* ttfCost = nullptr;
    engine::Node* ttfProgress = nullptr;
    engine::Node* ttfTechLv = nullptr;
    engine::Node* ttfEffect = nullptr;
    engine::Node* svTech = nullptr;
    engine::Node* nodeTipInfo = nullptr;
    engine::Node* btnTipInfo = nullptr;
    engine::Node* btnTipInfoJob = nullptr;
    engine::Node* nodeTipApply = nullptr;
    engine::Node* btnApplyYes = nullptr;
    engine::Node* btnApplyNot = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    void tabButton(int tab, const Selector& send);
    engine::Node* tabButtonOf(int tab) const;
    engine::Node* listContainer() const;
    engine::Node* cardOf(int leagueId) const;
    void turnPage(engine::Touch* touch);
    void tapList(engine::Touch* touch);
    void tapMembers(engine::Touch* touch);
    void tapTechs(engine::Touch* touch);
    void setMessageText(const std::string& text);
    void showTechDetail(int techId, int level, int progress);
    void panelTouches(bool on);
    void tipTouches(engine::Node* tip);
    EditBoxAdditions* boxOver(engine::Node* placeholder, int maxLength, float retinaSize, float size, bool capsAll);
    void replaceLineBox(EditBoxAdditions* box);
    void hideLineBox();
    void hideDescriptionBox();
    const S_LeagueMember* ownMember() const;

    EditBoxAdditions* m_line = nullptr;
    EditBoxAdditions* m_description = nullptr;
    engine::Node* m_messageLabel = nullptr;
    LeagueEbDelegate m_donationDelegate;
};
