/*
 * Shows a countdown, a spent amount, claimable tiers and a list of text records, all rebuilt from
 * one reply. The countdown keeps no number of its own: each tick reads the time back from the four
 * labels, takes off one second and writes it again, so the labels are the state. The old timer has
 * to be stopped before a new reply sets the clock. Tiers and records are built separately, so a
 * broken tier row does not hold back the records.
 */
#include "System/Welfare/ConsumeProfit.h"

#include <cstdlib>

#include "Network/AppServerGifts.h"
#include "System/Welfare/RewardSlot.h"
#include "engine/Layer.h"
#include "engine/LayoutReader.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"

namespace {
constexpr const char* kLayoutFile = "ConsumeProfit.ccbi";
constexpr const char* kRowFile = "option-consumeProfit.ccbi";
constexpr const char* kLoaderName = "ConsumeProfit";
constexpr const char* kRecordFont = "Helvetica";
}  // namespace

ConsumeProfit* ConsumeProfit::create() { return engine::createAutoreleased<ConsumeProfit>(); }

ConsumeProfit* ConsumeProfit::layer() { return readPanel<ConsumeProfit>(kLoaderName, kLayoutFile); }

ConsumeProfit::~ConsumeProfit() = default;

std::vector<BuildingPanel::Member> ConsumeProfit::pageMembers() {
    return {{"leftNode", &leftNode}, {"svItems", &svItems}, {"recordList", &recordList}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> ConsumeProfit::selectors() {
    return {{"onClose", [this] {
                 // The timer is stopped before the page closes, so no tick is left scheduled for a
                 // page on its way out.
                 stopClock();
                 onClose();
             }}};
}

// Gives null when leftNode or the clock node is absent, which clock() then reads as 0.
engine::Node* ConsumeProfit::clockLabel(int i) const {
    engine::Node* clock = leftNode ? leftNode->childAt(kLeftClock) : nullptr;
    return clock ? clock->childAt(static_cast<size_t>(i)) : nullptr;
}

// The result has four entries even when labels are missing, so tick() can index it without a size
// check.
std::vector<int> ConsumeProfit::clock() const {
    std::vector<int> out;
    for (int i = 0; i < 4; ++i) {
        auto* l = dynamic_cast<engine::TextLabel*>(clockLabel(i));
        out.push_back(l ? std::atoi(l->getString().c_str()) : 0);
    }
    return out;
}

void ConsumeProfit::setClock(int days, int hours, int minutes, int seconds) {
    const int values[] = {days, hours, minutes, seconds};
    for (int i = 0; i < 4; ++i) setText(clockLabel(i), panelText("%0d", values[i]));
}

// Takes the timer off and resets the flag together, so counting() stays in step with the schedule.
void ConsumeProfit::stopClock() {
    unschedule(&ConsumeProfit::tick);
    m_counting = false;
}

void ConsumeProfit::tick(float) {
    std::vector<int> c = clock();
    // References into the vector, so the borrowing below changes c in place and the same names are
    // written back at the end.
    int& d = c[0];
    int& h = c[1];
    int& m = c[2];
    int& s = c[3];
    // The tick that finds all four at zero ends the countdown. With one second left, the first
    // tick shows zero and the next one stops the timer. Missing labels also read as zero and stop
    // it.
    if (d <= 0 && h <= 0 && m <= 0 && s <= 0) {
        stopClock();
        setClock(0, 0, 0, 0);
        return;
    }
    // Borrows from the next larger unit when one is empty: 0 days 1:00:00 becomes 0 days 0:59:59.
    // Days are reached only when hours, minutes and seconds are all zero, and the check above then
    // guarantees at least one day, so they do not go below zero.
    if (s > 0) {
        --s;
    } else {
        s = 59;
        if (m > 0) {
            --m;
        } else {
            m = 59;
            if (h > 0) {
                --h;
            } else {
                h = 23;
                --d;
            }
        }
    }
    setClock(d, h, m, s);
}

void ConsumeProfit::updateData(PacketGiftConsumeInfo* message, engine::Node* layer) {
    clearClaims();
    clearTaps();
    m_rows.clear();
    // Stopped before the null check and before the new time is written, so an old countdown
    // neither outlives an empty reply nor runs beside the new one.
    stopClock();
    if (!message) return;
    if (leftNode) setNumber(leftNode->childAt(kLeftAmount), message->amount);
    // A negative time left reads as none: the clock shows zeros and does not run.
    const int left = message->secondsLeft > 0 ? message->secondsLeft : 0;
    const int days = left / 86400;
    // For 93784 seconds, days is 1, the remaining 7384 give 2 hours, 93784 % 3600 is 184 and gives
    // 3 minutes, and 93784 % 60 gives 4 seconds.
    setClock(days, (left - days * 86400) / 3600, left % 3600 / 60, left % 60);
    if (left > 0) {
        schedule(&ConsumeProfit::tick, 1.f);
        m_counting = true;
    }
    std::vector<engine::Node*> rows;
    // A row without its children ends the loop through this flag instead of a return, because the
    // records at the end must still be refreshed. The list is then not stacked and m_rows stays
    // empty.
    bool whole = true;
    for (const S_Activity& t : message->tiers) {
        engine::Node* row = engine::LayoutReader::read(kRowFile, this);
        engine::Node* button = row ? row->childAt(kRowButton) : nullptr;
        engine::Node* slots = row ? row->childAt(kRowSlots) : nullptr;
        if (!button || !slots || !row->childAt(kRowThreshold)) {
            whole = false;
            break;
        }
        setNumber(row->childAt(kRowThreshold), t.threshold);
        button->setTag(t.id);
        setClaimState(button, t.state);
        const int id = t.id;
        addClaim(button, [id] {
            GiftsRequests::get()->sendGetConsumeProfit(id);
        });
        for (int i = 0; i < t.itemCount && i < kMaxSlots; ++i) {
            engine::Node* slot = slots->childAt(static_cast<size_t>(i));
            // Checked here because the slot is given a tag before fill sees it.
            if (!slot) break;
            slot->setTag(i);
            if (!reward_slot::fill(slot, t.items[static_cast<size_t>(i)].itemId, t.items[static_cast<size_t>(i)].count)) break;
            addPicture(slot->childAt(reward_slot::kSlotPicture));
        }
        rows.push_back(row);
    }
    if (whole) {
        stackRows(svItems, rows, kRowGap);
        m_rows = rows;
    }
    updateRecordList(message->records, message->recordCount, layer);
}

void ConsumeProfit::updateRecordList(const std::vector<std::string>& records, int count, engine::Node*) {
    auto* sv = dynamic_cast<engine::ScrollView*>(recordList);
    if (!sv) return;
    const engine::Size view = sv->getViewSize();
    engine::Node* container = engine::Layer::create();
    float y = 0;
    // Bounded by both the stated count and the strings really present, so a count larger than the
    // list reads nothing past its end.
    for (int i = 0; i < count && static_cast<size_t>(i) < records.size(); ++i) {
        // As wide as the view, wrapping, its height that of its lines.
        engine::TextLabel* label = engine::TextLabel::create(records[static_cast<size_t>(i)], kRecordFont, kRecordFontSize,
                                                             engine::Size(view.width, 0), engine::kTextAlignLeft,
                                                             engine::kTextAlignTop);
        // A record whose label cannot be made takes no height, so the list shows no gap for it.
        if (!label) continue;
        label->setAnchorPoint(engine::Point(0, 0));
        label->setPosition(0, y);
        container->addChild(label);
        // Each label starts where the one before it ended, and the final sum is the height of the
        // content.
        y += label->getContentSize().height;
    }
    container->setContentSize(engine::Size(view.width, y));
    sv->setContainer(container);
    // The offset is the view height minus the content height: a view of 300 with 120 of content
    // gives 180, with 500 of content it gives -200.
    container->setPosition(0, view.height - y);
}
