#pragma once
// The mop-up results: one row per run with its number and up to four items, ten runs to a page,
// turned by pulling the list past its end.
#include <array>
#include <memory>
#include <string>

#include "Platform/PlatformLayer.h"
#include "Protocol/Campaign/CampaignData.h"
#include "engine/LayoutReader.h"

namespace engine {
class ScrollView;
class TextLabel;
}  // namespace engine

class MopupRewardLayer : public PlatformLayer,
                         public engine::MemberBinder,
                         public engine::SelectorResolver,
                         public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "account-clear.ccbi";
    static constexpr const char* kRowFile = "option-aclear.ccbi";
    static constexpr int kPageSize = 10;
    static constexpr float kRowHeight = 176.f;
    static constexpr int kTouchPriority = 2;
    static constexpr float kPullToTurn = 10.f;
    using Table = std::array<S_LevelReward, kMopupSlots>;

    static MopupRewardLayer* create();
    static MopupRewardLayer* layer();
    bool init() override;
    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    // Copies the table: later pushes rewrite the message's own.
    void updateReward(const S_LevelReward* table, int runs);
    void setCurrentPage(int page);
    void onClose(engine::Object* sender, unsigned event);

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    int pageCount() const { return m_pages; }
    int currentPage() const { return m_page; }
    int runCount() const { return m_runs; }
    const Table& table() const { return *m_table; }

    engine::TextLabel* ttfName = nullptr;
    engine::ScrollView* svList = nullptr;

private:
    std::unique_ptr<Table> m_table = std::make_unique<Table>();
    int m_runs = 0;
    int m_pages = 0;
    int m_page = 0;
    bool m_didLoad = false;
};
