#pragma once
// The mail box: four tabs (all, system, battle reports, private), a list loaded ten mails a request
// that grows when pulled past its end, the counter against the box's capacity, a detail view with
// attachments, and claiming, deleting, replying and battle playback. Response handlers find it under
// kTagEmailLayer on the running scene's first child.
#include <list>
#include <string>
#include <vector>

#include "Platform/PlatformLayer.h"
#include "System/Mail/Email.h"
#include "engine/LayoutReader.h"

namespace engine {
class Button;
class ScrollView;
class TextLabel;
class Touch;
}  // namespace engine
class EditBoxAdditions;

inline constexpr int kTagEmailLayer = 1055;

class EmailLayer : public PlatformLayer,
                   public engine::MemberBinder,
                   public engine::SelectorResolver,
                   public engine::LoadListener {
public:
    static constexpr float kRowHeight = 101.f;
    static constexpr int kPageSize = 10;
    static constexpr int kCapacity = 50;
    static constexpr float kPullDistance = 30.f;
    static constexpr float kTabLoading = 10.f;
    static constexpr int kTouchPriority = 2;

    static EmailLayer* create();
    static EmailLayer* layer();

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void switchPanel(int tab);
    // A list reply (redraw false) or the kept list drawn again (redraw true).
    void viewEmailPanelData(const std::list<Email>& mails, bool redraw);
    void readEmail(const S_EmailDetails& mail, int claimId, int count, const std::vector<S_AttachmentItems>& items);
    void delEmail(int mailId);
    // A claim was accepted: the attachment cells are emptied.
    void claimAccepted();

    void onAllEmail(engine::Object*, unsigned);
    void onSysEmail(engine::Object*, unsigned);
    void onWarEmail(engine::Object*, unsigned);
    void onPrivateEmail(engine::Object*, unsigned);
    void onClose(engine::Object*, unsigned);
    void onDelEmail(engine::Object* sender, unsigned);
    void onCloseDetails(engine::Object*, unsigned);
    void onConfirm(engine::Object*, unsigned);
    void onReceive(engine::Object*, unsigned);
    void onViewWar(engine::Object*, unsigned);
    void onReply(engine::Object*, unsigned);
    void onSend(engine::Object*, unsigned);
    void onCloseReply(engine::Object*, unsigned);

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onLoadingTimeout(float elapsed) override;

    // The list reply's header, stored by its handler.
    int listType = 0;
    int total = 0;
    int loaded = 0;
    int lastCount = 0;

    int currentTab() const { return m_tab; }
    bool pullFlag() const { return m_pull; }
    const std::list<Email>& keptList() const { return m_kept; }
    int claimId() const { return m_claimId; }
    int reportId() const { return m_reportId; }
    std::vector<engine::Node*> rows() const;
    EditBoxAdditions* replyTitleBox() const { return m_title; }
    EditBoxAdditions* replyContentBox() const { return m_content; }

    engine::Button* btnAllEmail = nullptr;
    engine::Button* btnSysEmail = nullptr;
    engine::Button* btnWarEmail = nullptr;
    engine::Button* btnPrivateEmail = nullptr;
    engine::ScrollView* svEmailList = nullptr;
    engine::Node* ttfEmailCount = nullptr;
    engine::Node* nodeDetails = nullptr;
    engine::Node* ttfTypeName = nullptr;
    engine::Node* ttfTitle = nullptr;
    engine::Node* ttfContent = nullptr;
    engine::ScrollView* svContent = nullptr;
    engine::Node* btnConfirm = nullptr;
    engine::Node* btnReply = nullptr;
    engine::Node* nodeItems = nullptr;
    engine::Node* nodeWar = nullptr;
    engine::Node* nodeReply = nullptr;
    engine::Node* sprTitle = nullptr;
    engine::Node* sprContent = nullptr;

private:
    engine::Button* tabButton(int tab) const;
    void tabWithIndicator(int tab);
    engine::Node* makeRow(const Email& mail, size_t index);
    void tapRow(engine::Touch* touch);
    void hideCells();
    void setCount();
    void refreshBadge();
    void closeReplyBoxes();
    float rowStep() const;

    int m_tab = 0;
    bool m_pull = false;
    bool m_didLoad = false;
    std::list<Email> m_kept;
    int m_selectedType = 0;
    int m_selectedSender = 0;
    int m_selectedId = 0;
    int m_claimId = 0;
    int m_reportId = 0;
    EditBoxAdditions* m_title = nullptr;
    EditBoxAdditions* m_content = nullptr;
};
