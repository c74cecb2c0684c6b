/*
 * Declares the panel that shows the bag and holds its paging state. The layout reader first binds
 * the three widget pointers and the button handlers by name, then calls layoutDidLoad. After that,
 * loadPackageData and deleteItem keep the grid and the counters in step, and display opens and
 * closes the panel.
 */
#pragma once
// The exploration reward bag (tag 1058 inside the exploration screen): slides in when a page
// arrives, lists the entries in rows of ten, loads further pages of 50 when pulled past its end,
// shows a tapped entry's tooltip and time, and takes one entry or everything out.
#include <string>
#include <vector>

#include "Platform/PlatformLayer.h"
#include "Protocol/Adventure/AdventureMessages.h"
#include "engine/LayoutReader.h"
#include "engine/ScrollView.h"

namespace engine {
class TextLabel;
}

class AdvPackageLayer : public PlatformLayer,
                        public engine::MemberBinder,
                        public engine::SelectorResolver,
                        public engine::LoadListener,
                        public engine::ScrollViewDelegate {
public:
    static constexpr const char* kLayoutFile = "Explore-packet.ccbi";
    static constexpr const char* kLoaderName = "AdvPackageLayer";
    static constexpr const char* kCellFile = "option-item.ccbi";
    static constexpr int kTag = 1058;
    static constexpr int kTagGetAll = 0, kTagGetOne = 1;
    // Two above the smallest 32-bit int.
    static constexpr int kTouchPriority = -2147483646;
    static constexpr int kPageSize = 50;
    static constexpr int kPerRow = 10;
    static constexpr float kCell = 80.f;
    static constexpr float kStartX = 5.f;
    // How far the list's bottom edge must be pulled above the view's bottom before more entries
    // are asked for.
    static constexpr float kPullMark = 30.f;

    static AdvPackageLayer* create();
    bool init() override;

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void loadPackageData(const std::vector<S_AdventureItems>& entries, int start, int count, int total);
    void deleteItem(int entryId, int count);
    void display(bool in);
    void showItem(engine::Node* cell, const S_AdventureItems& entry);
    void enableGetAllBtn(float dt = 0);

    void onGet(engine::Object* sender = nullptr, unsigned event = 0);
    void onGetAll(engine::Object* sender = nullptr, unsigned event = 0);
    void onPackage(engine::Object* sender = nullptr, unsigned event = 0);
    void onClose(engine::Object* sender = nullptr, unsigned event = 0);

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;

    engine::TextLabel* ttfTime = nullptr;
    engine::ScrollView* svList = nullptr;
    engine::TextLabel* ttfItemCount = nullptr;

    // An index into cells(), or -1 for none; it is checked against the present cell count before
    // use.
    int selectedCell = -1;
    // The entry id sent by onGet; -1 when nothing is selected or the tapped cell is blank.
    int selectedId = -1;
    bool shown = false;
    bool pullMark = false;
    // Entries fetched and not yet taken; 0 makes the next page rebuild the grid.
    int loaded = 0;
    int lastPage = 0;
    // Entries in the whole bag by the last page's word, less those taken since.
    int total = 0;

    // The cells in list order.
    std::vector<engine::Node*> cells() const;

private:
    void hideScreenInfo();
    engine::Node* makeCell(const S_AdventureItems& entry);
    void clearCell(engine::Node* cell);
    void setButton(int tag, bool enabled);
    bool m_didLoad = false;
    // The position from the layout, saved before the panel is moved out of sight.
    engine::Point m_rest;
};
