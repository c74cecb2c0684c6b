/*
 * Runs the slot countdowns and button pictures that the slot pages share. m_counting pairs a slot
 * index with its label, and a single one-second tick serves all entries; it is scheduled when the
 * first entry arrives and unscheduled when the last one goes. A derived page supplies the slot
 * holder and can override countdownEnded to react when a slot runs out.
 */
#include "System/Area/AreaPage.h"

#include <algorithm>

#include "Common/CommonDefine.h"
#include "Platform/SpriteFrameHelpers.h"
#include "System/Player/Player.h"
#include "engine/Button.h"
#include "engine/NineSliceSprite.h"
#include "engine/TextLabel.h"

namespace areapage {
engine::Node* childAt(engine::Node* node, size_t i) {
    return node && i < node->getChildren().size() ? node->childAt(i) : nullptr;
}
void setText(engine::Node* node, const std::string& text) {
    if (auto* l = dynamic_cast<engine::TextLabel*>(node)) l->setString(text);
}
// A holder id of 0 is refused first, so a player id that is still 0 does not match a place without
// a holder.
bool isOwn(const Area* a) { return a && a->holderId != 0 && a->holderId == Player::getInstance()->playerId; }
}  // namespace areapage

engine::Node* AreaPage::slot(int i) {
    engine::Node* holder = slotHolder();
    return holder ? holder->getChildByTag(i) : nullptr;
}

bool AreaPage::isCounting(int i) const {
    return std::any_of(m_counting.begin(), m_counting.end(), [i](const auto& e) { return e.first == i; });
}

std::string AreaPage::pictureOf(int i) const {
    const auto it = m_pictures.find(i);
    return it == m_pictures.end() ? std::string() : it->second;
}

void AreaPage::setPicture(int i, engine::Button* button, const std::string& frame, const std::string& sheet) {
    // The name is recorded even when there is no button, so pictureOf reports the last name asked
    // for, not proof that it was drawn.
    m_pictures[i] = frame;
    if (!button) return;
    // Without a sheet the name is a picture file of its own.
    engine::SpriteFrame* f = sheet.empty() ? nullptr : SpriteFrameHelpers::spriteFrameByName(frame, sheet);
    for (unsigned state : {engine::kControlStateNormal, engine::kControlStateHighlighted}) {
        engine::NineSliceSprite* bg =
            f ? engine::NineSliceSprite::createWithSpriteFrame(f) : (sheet.empty() ? engine::NineSliceSprite::create(frame) : nullptr);
        if (bg) button->setBackgroundForState(bg, state);
    }
}

void AreaPage::showLabelTTFTime(engine::TextLabel* label, int seconds) {
    if (!label) return;
    // A countdown already running on this label is not removed here; the next tick finds the label
    // hidden and ends it.
    if (seconds < 0) {
        label->setVisible(false);
        return;
    }
    label->setVisible(true);
    label->setTag(seconds);
    label->setString(ctimeString(seconds, true));
    // Zero seconds prints the clock once and adds no countdown.
    if (seconds <= 0) return;
    engine::Node* holder = slotHolder();
    int index = -1;
    for (int i = 0; i < kSlots && index < 0; ++i)
        if (engine::Node* s = holder ? holder->getChildByTag(i) : nullptr)
            for (engine::Node* c : s->getChildren())
                if (c == label) index = i;
    // Removing the old entry first keeps one countdown per slot. If it was the only one, this also
    // unschedules the tick, and the size check below starts it again.
    stopCountdown(index);
    m_counting.emplace_back(index, label);
    if (m_counting.size() == 1) schedule(&AreaPage::tick, 1.0f);
}

void AreaPage::stopCountdown(int i) {
    m_counting.erase(std::remove_if(m_counting.begin(), m_counting.end(), [i](const auto& e) { return e.first == i; }),
                     m_counting.end());
    if (m_counting.empty()) unschedule(&AreaPage::tick);
}

void AreaPage::countdownEnded(int i, engine::TextLabel* label) {
    label->setVisible(false);
    stopCountdown(i);
}

void AreaPage::tick(float) {
    // Works on a copy because countdownEnded erases from m_counting, which would invalidate the
    // loop.
    const auto running = m_counting;
    for (const auto& [i, label] : running) {
        // The end comes one tick after zero is shown: from 2 the ticks print 1, then 0, and the
        // third one hides the label.
        if (label->getTag() > 0 && label->isVisible()) {
            label->setTag(label->getTag() - 1);
            label->setString(ctimeString(label->getTag(), true));
        } else {
            countdownEnded(i, label);
        }
    }
}
