// The start wait's rounds, judged message by message as the dispatch applies them: a start
// notice opens a round, a state record after it may end the round or complete it.
#include "lobby_flow.h"

// Whatever was kept before the notice (a join's end request, a peer's F4, key records, the host's
// clock notices) belongs to an earlier round, whether or not this game saw that round fail.
void CLobby::OpenStartRound() {
    m_battleInbox.clear();
    if (!m_round.waiting) return;
    m_round = CStartRound{};
    m_round.waiting = m_round.open = true;
    for (int i = 0; i < kLobbySlots; ++i) m_round.covered[i] = i < m_slotCount && m_slotConnections[i] == kSlotConnected;
    JudgeStartRound();
}

// The host's own record is always slot 0's. It goes back from "戦闘中" to "開始待ち" only when
// it gives up the round: every game reports the notice's "戦闘中" at once, before it can fall back.
void CLobby::NoteRoundState(int slot) {
    if (!m_round.open || m_round.over || m_round.complete) return;
    m_round.fresh[slot] = true;
    if (slot == 0) {
        if (m_slotStates[0] == kStateInBattle)
            m_round.hostInBattle = true;
        else if (m_slotStates[0] == kStateWaiting && m_round.hostInBattle)
            m_round.over = true;
    }
    JudgeStartRound();
}

// A slot's record from before the notice says nothing about this round: the host sent the notice
// once its own tables showed every slot waiting, and a report that left the wait since then comes
// after the notice.
void CLobby::JudgeStartRound() {
    if (!m_round.open || m_round.over || m_round.complete) return;
    const int count = m_slotCount < kLobbySlots ? m_slotCount : kLobbySlots;
    bool all = m_ownId >= 0 && m_ownId < count && m_slotConnections[m_ownId] == kSlotConnected;
    for (int i = 0; i < count; ++i) {
        if (m_slotConnections[i] != kSlotConnected) continue;
        const bool inBattle = m_slotStates[i] == kStateInBattle;
        if (m_round.fresh[i] && !inBattle && m_slotStates[i] != kStateWaiting) {
            m_round.over = true;
            return;
        }
        // A player who joined after the notice and chose start at once never takes this round's
        // notice, and the host sends none while it is "戦闘中" itself: the host gives the round
        // up, and its "開始待ち" after "戦闘中" sends every game back to start again with them.
        if (m_ownId == 0 && m_round.fresh[i] && !m_round.covered[i] && m_slotStates[i] == kStateWaiting) {
            m_round.over = true;
            return;
        }
        all = all && m_round.fresh[i] && inBattle;
    }
    m_round.complete = all;
}
