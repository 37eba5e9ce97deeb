// A frame's chat lines on their way to the pane, the pane's worth at most. Any program on the
// relay can send lines as fast as it likes: the pane scrolls and the cue plays once a frame, and
// a line that would scroll out in the same frame never costs either.
#pragma once

#include "text_list.h"

#include <cstdint>
#include <string>

class CChatBatch {
public:
    void Add(const std::string& line, uint32_t color);
    // Into the pane in the order received: true when any line came.
    bool Flush(CTextList& pane);

private:
    std::string m_lines[kTextListLines];
    uint32_t m_colors[kTextListLines] = {};
    int m_first = 0;
    int m_count = 0;
};
