// The start wait's rounds. Every game of a round must reach the same verdict, or one builds a
// match the others never join, or waits "戦闘中" for a report that never comes. The relay sends
// every game the same stream (each chunk to all, the sender included, the slot lists with the
// same flags), so a round is judged from that stream alone, message by message as the dispatch
// applies it, and never from the tables, whose rows a client takes from the host's status and
// the host from each player's own report:
// - A start notice that finds this game "開始待ち" (or "戦闘中" in a round that is over) opens a
//   round. Its players are the slots the last slot list showed connected. Nothing kept before
//   it (end requests, key records, the host's clock notices) reaches the round's match.
// - Only a player's own state reports count. One whose last report before the notice was not
//   "開始待ち" (or that reported nothing since it connected: a game still learning its id, a bare
//   connection) does not take the notice: the round is over as it opens. A game that joined after
//   a silent player's last report does not know it and takes it for "開始待ち", as the host did;
//   were it not, the others' going back after their "戦闘中" ends the round for this game too.
// - The round is over when a player reports anything but "開始待ち" or "戦闘中", or "開始待ち"
//   after "戦闘中" (it went back), or when a slot list shows a slot connected that is not a player
//   (a game or a bare connection that came after the notice, which never takes it). A player the
//   list shows gone is no longer waited for.
// - A game's arrival notice that no slot list has followed yet means a player the lists do not
//   show: at the notice, or while the round runs, it ends the round, so that no match is built
//   without a game that joined as it started and whose greeting came too early to end it.
// - The round is complete when every player, this game among them, has reported "戦闘中". The
//   dispatch stops there, so every game leaves on the tables of that message, and the players
//   are the match's: its connected slots.
// A game falls back to "開始待ち" on the frame after its round is over, and reports it; a notice
// read before then opens the next round at once, as it does for every other game.
#include "lobby_flow.h"

// Whatever was kept before the notice belongs to an earlier round, whether or not this game saw
// that round fail.
void CLobby::OpenStartRound() {
    m_battleInbox.clear();
    if (!m_round.waiting) return;
    m_round = CStartRound{};
    m_round.waiting = m_round.open = true;
    for (int i = 0; i < kLobbySlots; ++i) {
        m_round.player[i] = i < m_slotCount && m_slotConnections[i] == kSlotConnected;
        if (m_round.player[i] && m_reportKnown[i] && m_reportedStates[i] != kStateWaiting) m_round.over = true;
    }
    if (m_arrivalUnlisted) m_round.over = true;
    JudgeStartRound();
}

// A report from a slot that is no player is a newcomer's: the slot list that shows it ends the round.
void CLobby::NoteRoundReport(int slot, const std::string& state) {
    m_reportedStates[slot] = state;
    m_reportKnown[slot] = true;
    if (!m_round.open || m_round.over || m_round.complete || !m_round.player[slot]) return;
    if (state == kStateInBattle) {
        m_round.inBattle[slot] = true;
    } else if (state != kStateWaiting || m_round.inBattle[slot]) {
        m_round.over = true;  // a "開始待ち" before "戦闘中" was sent before the notice was read
        return;
    }
    JudgeStartRound();
}

void CLobby::NoteRoundArrival() {
    m_arrivalUnlisted = true;
    if (m_round.open && !m_round.complete) m_round.over = true;
}

void CLobby::NoteRoundSlotList(const std::string& body) {
    m_arrivalUnlisted = false;
    if (!m_round.open || m_round.over || m_round.complete) return;
    for (int i = 0; i < kLobbySlots; ++i) {
        const bool connected = (size_t)i < body.size() && body[i] == 't';
        if (connected && !m_round.player[i]) {
            m_round.over = true;
            return;
        }
        if (!connected) m_round.player[i] = false;
    }
    JudgeStartRound();
}

// A game the relay no longer lists can build no match of the round.
void CLobby::JudgeStartRound() {
    if (!m_round.open || m_round.over || m_round.complete) return;
    if (m_ownId < 0 || m_ownId >= kLobbySlots || !m_round.player[m_ownId]) {
        m_round.over = true;
        return;
    }
    bool all = true;
    for (int i = 0; i < kLobbySlots; ++i) all = all && (!m_round.player[i] || m_round.inBattle[i]);
    m_round.complete = all;
}

// The tables a match is built from take the round's players as connected and every other slot as
// empty, whatever slot lists came since: a game that left since then shows in the match's own
// watch of the lists, and a connection that came since plays no robot.
void CLobby::TakeRoundPlayers() {
    for (int i = 0; i < m_slotCount && i < kLobbySlots; ++i)
        m_slotConnections[i] = m_roundPlayers[i] ? kSlotConnected : kSlotEmpty;
}
