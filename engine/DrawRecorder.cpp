/*
 * Collects the drawing calls of a scene visit into one list, in call order. A transform stack and
 * a scissor stack follow the nesting of nodes, so each push needs its matching pop. begin empties
 * all three and must come before each new recording.
 */
#include "engine/DrawRecorder.h"

namespace engine {

void DrawRecorder::begin(float viewScale, Point viewOffset) {
    m_records.clear();
    m_transforms.clear();
    m_scissors.clear();
    m_current = AffineTransform::identity();
    m_scale = viewScale;
    m_offset = viewOffset;
}

void DrawRecorder::pushTransform(const AffineTransform& local) {
    // Saving the old transform lets popTransform restore it exactly, with no inverse to compute.
    m_transforms.push_back(m_current);
    m_current = m_current.after(local);
}

void DrawRecorder::popTransform() {
    if (m_transforms.empty()) return;
    m_current = m_transforms.back();
    m_transforms.pop_back();
}

void DrawRecorder::quad(QuadRecord record) {
    // Replaces whatever transform the caller filled in.
    record.transform = m_current;
    m_records.emplace_back(std::move(record));
}

void DrawRecorder::text(TextRecord record) {
    record.transform = m_current;
    m_records.emplace_back(std::move(record));
}

void DrawRecorder::polygon(PolygonRecord record) { m_records.emplace_back(std::move(record)); }

void DrawRecorder::circle(CircleRecord record) { m_records.emplace_back(std::move(record)); }

void DrawRecorder::pushScissor(const Rect& worldRect) {
    // Intersecting with the enclosing clip means a nested one can only shrink the visible area.
    Rect r = m_scissors.empty() ? worldRect : m_scissors.back().intersection(worldRect);
    m_scissors.push_back(r);
    ScissorBeginRecord s;
    s.worldRect = r;
    s.pixelRect = Rect(m_offset.x + r.origin.x * m_scale, m_offset.y + r.origin.y * m_scale, r.size.width * m_scale,
                       r.size.height * m_scale);
    m_records.emplace_back(s);
}

void DrawRecorder::popScissor() {
    // An unmatched pop records nothing, so end records never outnumber begin records.
    if (m_scissors.empty()) return;
    m_scissors.pop_back();
    m_records.emplace_back(ScissorEndRecord{});
}

bool DrawRecorder::currentScissor(Rect& out) const {
    if (m_scissors.empty()) return false;
    out = m_scissors.back();
    return true;
}

}  // namespace engine
