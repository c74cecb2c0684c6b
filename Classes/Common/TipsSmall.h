#pragma once
// The shared confirm dialog: one layout ("Tips0.ccbi") whose kind selects the node shown, its texts
// and what confirm, cancel and the extra buttons do. Most confirms send one request; the reply (or
// the scene change it causes) closes the dialog.
//
// Callers open it through presentTipsSmall (below): nothing when a dialog is already open under
// 1051, else build, choose the kind, switch the host's touches off and add it under 1051.
//
// A confirm that sent its request ignores further confirms of the same dialog until it closes or
// kConfirmHold seconds pass, so a second tap before the reply cannot spend gold twice.
#include <cstdint>
#include <functional>
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"
#include "engine/Scene.h"

namespace engine {
class Button;
}

inline constexpr int kTagTipsSmall = 1051;

// A fixed underlying type: the kinds come as numbers (from replies and panels), and every number
// must be a value of the type, the ones without a dialog included.
enum E_TipSmallType : int {
    kTipSmallNone = -1,
    kTipSmallRecharge = 1,
    kTipSmallMFBInvite = 2,
    kTipSmallCompensation = 3,
    kTipSmallHpLess = 4,
    kTipSmallCancelAvoidWar = 5,
    kTipSmallBuyAvoidWar = 6,
    kTipSmallBuildQueueCD = 7,
    kTipSmallLevyCD = 8,
    kTipSmallTechCD = 9,
    kTipSmallHeroQueueCD = 10,
    kTipSmallBuyPower = 11,
    kTipSmallBuyTrainSeat = 12,
    kTipSmallBuyHeroSeat = 13,
    kTipSmallStrengthenCD = 14,
    kTipSmallWarInfo = 15,
    kTipSmallCollectCD = 16,
    kTipSmallMoveCondition = 17,
    kTipSmallSwitchAccount = 18,
    kTipSmallDoubleMine = 19,
    kTipSmallSuperStrengthen = 20,
    kTipSmallBuyDebrisSize = 21,
    kTipSmallMustMove = 22,
    kTipSmallMFBStart = 23,
    kTipSmallMineHarvested = 24,
    kTipSmallMineTaken = 25,
    kTipSmallRevenge = 26,
    kTipSmallHeroSeatFull = 27,
    kTipSmallStormCity = 28,
    kTipSmallForum = 30,
    kTipSmallAddiction = 31,
    kTipSmallMonthCard = 33,
};

class TipsSmall : public PlatformLayer,
                  public engine::MemberBinder,
                  public engine::SelectorResolver,
                  public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "Tips0.ccbi";
    static constexpr const char* kLoaderName = "TipsSmall";
    static constexpr float kSwitchAccountTick = 0.5f;
    static constexpr float kSwitchAccountLoading = 10.f;
    static constexpr double kConfirmHold = 10.0;
    // The generic question node: title and text labels by child index.
    static constexpr int kQuestionNode = 1;
    static constexpr int kTitleIndex = 2;
    static constexpr int kTextIndex = 3;

    static TipsSmall* create();
    // Reads the layout; null when it cannot be read.
    static TipsSmall* layer();
    // The same inside a scene of its own (back key on); nothing calls it.
    static engine::Scene* scene();

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    // The one-argument form: prebuilt nodes and the kinds 2, 15 and 30.
    void setTipType(E_TipSmallType kind);
    // The int form: node 1 with the kind's texts; the int only shapes the text (cost, level, flag).
    void setTipType(E_TipSmallType kind, int value);
    // The int-int form (11, 12, 13): cost, then amount for 11.
    void setTipType(E_TipSmallType kind, int first, int second);
    // Shows the prebuilt node whose tag is the kind, stores the kind and returns the node (null
    // when there is none: nothing changes).
    engine::Node* displayNodeWithTag(int kind);
    void onConfirm(engine::Object* sender, unsigned event);
    // Also called without a sender by the replies that close the dialog.
    void onCancel(engine::Object* sender, unsigned event);
    void onOther(engine::Object* sender, unsigned event);
    void onRobback(engine::Object* sender, unsigned event);
    // The switch-account timer.
    void updateLogic(float dt);

    // The host the dialog was added to (the parent's parent inside a scene of its own).
    engine::Node* host() const;
    // The question node's title, text and the confirm caption as shown.
    std::string titleText() const;
    std::string bodyText() const;
    std::string confirmCaption() const;

    // Ticks of the switch-account timer; one counter for the process.
    static int switchAccountTicks;

    engine::Button* btnConfirm = nullptr;
    int tipType = kTipSmallNone;
    int tipValue = 0;
    int tipArg1 = 0;
    int tipArg2 = 0;
    int tipArg3 = 0;
    // The ransom request's arguments, in order.
    int compensationArgs[3] = {0, 0, 0};
    int extraArgs[6] = {0, 0, 0, 0, 0, -1};
    std::string inviteLine1;
    std::string inviteLine2;
    bool ownScene = false;

private:
    void setQuestion(const std::string& title, const std::string& text, const std::string& caption);
    void showQuestion();
    // After a confirm that sent its request and keeps the dialog: hold further confirms.
    void hold();
    bool held() const;
    void clearQueue();
    void fightAgain();
    void toWorldMap();
    void switchAccount();
    void startMFBBattle();
    void openInvitePick();
    void close();

    bool m_didLoad = false;
    double m_heldUntil = -1;
};

// Opens the dialog under `host` by the callers' convention: nothing when a dialog is already under
// 1051 (searched in depth from the screen layer); else builds it, lets `choose` pick the kind and
// fill the fields, switches the host's touches off (recursively) and adds the dialog at z with tag
// 1051. `blocked` names another layer whose touches go off instead of the host's (a caller whose
// host is the menu bar blocks the screen layer). Returns the dialog, or null when none was added.
TipsSmall* presentTipsSmall(engine::Node* host, int z, const std::function<void(TipsSmall*)>& choose,
                            engine::Node* blocked = nullptr);
