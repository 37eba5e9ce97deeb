#include "chat_batch.h"

// The oldest line gives way; its string keeps its storage for the next one.
void CChatBatch::Add(const std::string& line, uint32_t color) {
    int slot;
    if (m_count < kTextListLines) {
        slot = (m_first + m_count++) % kTextListLines;
    } else {
        slot = m_first;
        m_first = (m_first + 1) % kTextListLines;
    }
    m_lines[slot].assign(line);
    m_colors[slot] = color;
}

bool CChatBatch::Flush(CTextList& pane) {
    const bool any = m_count > 0;
    for (int k = 0; k < m_count; ++k) {
        const int slot = (m_first + k) % kTextListLines;
        pane.AddLine(m_lines[slot], m_colors[slot]);
    }
    m_first = m_count = 0;
    return any;
}
