/*
 * Rebuilds the reward grid from a reply and hands what can be tapped to the base class. updateData
 * first drops what still points at the old cells, then makes a cell per entry, registers its
 * picture and claim button through addPicture and addClaim, and finally puts the new container
 * into the scroll view. The taps themselves are handled in WelfarePage, which runs the send given
 * here.
 */
#include "System/Welfare/NewWelfare.h"

#include "Network/AppServerGifts.h"
#include "Platform/PlatformServices.h"
#include "System/Welfare/RewardSlot.h"
#include "engine/Layer.h"
#include "engine/LayoutReader.h"
#include "engine/ScrollView.h"

namespace {
constexpr const char* kLayoutFile = "NewWelfare.ccbi";
constexpr const char* kRowFile = "option-welfareItem.ccbi";
constexpr const char* kLoaderName = "NewWelfare";
}  // namespace

NewWelfare* NewWelfare::create() { return engine::createAutoreleased<NewWelfare>(); }

NewWelfare* NewWelfare::layer() { return readPanel<NewWelfare>(kLoaderName, kLayoutFile); }

std::vector<BuildingPanel::Member> NewWelfare::pageMembers() {
    return {{"sprHero", &sprHero}, {"svItems", &svItems}, {"ttfContent", &ttfContent}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> NewWelfare::selectors() {
    return {{"onClose", [this] { onClose(); }}};
}

void NewWelfare::updateData(PacketWelfareInfo* message, engine::Node*) {
    clearClaims();
    clearTaps();
    m_records.clear();
    m_cells.clear();
    if (!message) return;
    setServerPicture(sprHero, message->picture, message->pictureSheet);
    setText(ttfContent, message->text);
    auto* sv = dynamic_cast<engine::ScrollView*>(svItems);
    if (!sv) return;
    const size_t n = message->entries.size();
    // Rounds up so a part-filled row still gets its height: 7 entries give (7 + 2) / 3 = 3 rows,
    // and 0 entries give 0.
    const size_t rows = (n + kPerRow - 1) / kPerRow;
    const float rowHeight = PlatformServices::resourceRetina() ? kRowHeight / 2 : kRowHeight;
    const float height = static_cast<float>(rows) * (rowHeight + kCellGap);
    engine::Node* container = engine::Layer::create();
    for (size_t i = 0; i < n; ++i) {
        const S_WelfareEntry& e = message->entries[i];
        engine::Node* cell = engine::LayoutReader::read(kRowFile, this);
        if (!cell) break;
        const engine::Size size = cell->getContentSize();
        const float x = static_cast<float>(i % kPerRow) * (size.width + kCellGap);
        // y grows upwards, so rows are counted down from the top. With 3 rows and cells 174 high,
        // height is 552 and the rows sit at 368, 184 and 0.
        const float y = height - (size.height + kCellGap) * static_cast<float>(i / kPerRow + 1);
        cell->setPosition(x, y);
        setNumber(cell->childAt(kCellCount), e.count);
        setNumber(cell->childAt(kCellEntry), e.entryId);
        // A cell the layout made without its children ends the grid.
        if (!reward_slot::fill(cell->childAt(kCellSlot), e.itemId, e.count) || !cell->childAt(kCellButton)) break;
        addPicture(cell->childAt(kCellSlot)->childAt(reward_slot::kSlotPicture));
        engine::Node* button = cell->childAt(kCellButton);
        setClaimState(button, e.state);
        // Copied out of the message so that the stored send does not refer to an entry that may be
        // gone when the button is tapped.
        const int entryId = e.entryId;
        addClaim(button, [entryId] {
            GiftsRequests::get()->sendGetWelfareReward(entryId);
        });
        container->addChild(cell);
        m_records.push_back(e);
        m_cells.push_back(cell);
    }
    container->setContentSize(engine::Size(sv->getViewSize().width, height));
    sv->setContainer(container);
    // Lines the container's top up with the view's: in a view 400 high, a grid of 552 starts at
    // -152.
    container->setPosition(0, sv->getViewSize().height - height);
}
