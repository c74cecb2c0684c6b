#pragma once
// The battle-report list ("Battlefield.ccbi", tag 1071): the reports of attacks on the player five
// to a page as `WarEmailItem` rows ("option-battlefield.ccbi"), with the unread count; a pull past
// the end shows the next page; a row plays the battle back, takes revenge or deletes the report.
#include <map>
#include <string>
#include <vector>

#include "Platform/PlatformLayer.h"
#include "Protocol/Mail/MailMessages.h"
#include "engine/LayoutReader.h"

namespace engine {
class ScrollView;
class TextLabel;
}  // namespace engine

inline constexpr int kTagWarEmailLayer = 1071;

class WarEmailItem : public PlatformLayer,
                     public engine::MemberBinder,
                     public engine::SelectorResolver,
                     public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "option-battlefield.ccbi";
    static constexpr const char* kLoaderName = "WarEmailItem";
    static constexpr int kHeroSlots = 9;

    static WarEmailItem* create();
    static WarEmailItem* item();

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void loadItemData(int index, const S_PVPEmailInfo& report);
    void onPlayback(engine::Object* sender, unsigned event);
    void onRevenge(engine::Object* sender, unsigned event);
    void onDelete(engine::Object* sender, unsigned event);

    int index = 0;
    int32_t reportId = 0;
    int32_t kind = 0;
    int32_t recordId = 0;
    std::string silverIcon;  // the icon frame last shown

    engine::TextLabel* ttfPName = nullptr;
    engine::TextLabel* ttfDes = nullptr;
    engine::TextLabel* ttfTime = nullptr;
    engine::TextLabel* ttfRevenge = nullptr;
    engine::TextLabel* ttfSilver = nullptr;
    engine::Node* sprWinPic = nullptr;
    engine::Node* sprFailurePic = nullptr;
    engine::Node* sprAggression = nullptr;
    engine::Node* sprRevenge = nullptr;
    engine::Node* sprSilverIcon = nullptr;

private:
    bool m_didLoad = false;
};

class WarEmailLayer : public PlatformLayer,
                      public engine::MemberBinder,
                      public engine::SelectorResolver,
                      public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "Battlefield.ccbi";
    static constexpr const char* kLoaderName = "WarEmailLayer";
    static constexpr float kRowHeight = 150.5f, kRowHeightRetina = 75.25f;
    static constexpr int kPageRows = 5;

    static WarEmailLayer* create();
    // The list read from its layout (null when it cannot be read).
    static WarEmailLayer* layer();

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;

    // Shows pages up to `pages` of the reports (the first call also takes the reports in).
    void viewWarEmailData(const PVPReportMap& reports, int pages);
    void viewWarEmailData(const std::map<int, S_PVPEmailInfo>& reports, int pages);
    void deleteEmailAtIndex(int index, int32_t reportId);
    void setUnread(int count);
    void onClose(engine::Object* sender, unsigned event);

    // The rows in the container, in index order.
    std::vector<WarEmailItem*> rows() const;
    const std::map<int, S_PVPEmailInfo>& reports() const { return m_reports; }
    int pagesShown() const { return m_pages; }

    engine::TextLabel* ttfNoRead = nullptr;
    engine::ScrollView* svList = nullptr;

private:
    std::map<int, S_PVPEmailInfo> m_reports;
    int m_pages = 0;
    bool m_didLoad = false;
};
