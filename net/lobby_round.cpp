// The start wait's rounds. Every game of a round must reach the same verdict, or one builds a
// match the others never join, or waits "戦闘中" for a report that never comes. The relay sends
// every game the same chunks in one order, so a round is judged from that stream alone, message by
// message as the dispatch applies it, and never from the tables, whose rows a client takes from the
// host's status and the host from each player's own report. The slot lists are the one part of the
// stream that differs: a slot freed since a game's last list reads free in its next one even when a
// newcomer holds it, and a newcomer's first list shows what the others' does not.
//
// What the stream has said:
// - A player's state is its own last state report. It has none since its slot was shown free, and
//   nobody has one since the last arrival notice: a newcomer cannot know what was said before it
//   came, so at its greeting every game forgets as much, and the newcomer is to itself what it is
//   to every other game.
// - An arrival is listed by the second slot list after its notice. The first may be the newcomer's
//   own first list, which differs from the others'; every game present read the one before the
//   second alike, so all of them count the same players from it.
//
// The round:
// - A start notice that finds this game "開始待ち" (or "戦闘中" in a round that is over) opens a
//   round. Its players are the slots the last slot list showed connected. Nothing kept before it
//   (end requests, key records, the host's clock notices) reaches the round's match.
// - The round is over as it opens when a player's state is not "開始待ち" (it reported something
//   else, or nothing: a game still learning its id, a bare connection, a game that came since the
//   last arrival), or when an arrival is not listed yet.
// - The round is over when a player reports anything but "開始待ち" or "戦闘中", or "開始待ち"
//   after "戦闘中" (it went back), when a slot list shows a slot connected that is not a player (a
//   game or a bare connection that came after the notice, which never takes it), or at an arrival
//   notice. A player the list shows gone is no longer waited for.
// - The round is complete when every player, this game among them, has reported "戦闘中". The
//   dispatch stops there, so every game leaves on the tables of that message, and the players
//   are the match's: its connected slots.
// A game falls back to "開始待ち" on the frame after its round is over, and reports it; a notice
// read before then opens the next round at once, as it does for every other game.
//
// The host's next notice:
// - Every game reports its own state in the frame it reads a start notice, whether it takes the
//   notice or not. A player listed connected at a notice has answered it once it reported
//   "戦闘中" and then "開始待ち", or any other state, or is shown gone.
// - The host sends a notice only when its last one has come back, every player of that one has
//   answered it, the arrivals are listed, and every slot the last list shows connected has reported
//   "開始待ち" itself. So no answer to one notice comes after the next and ends its round: a player
//   farther from the relay than the host would otherwise end each new round with its answer to the
//   one before, for ever.
// - After each round over in a row the host waits some frames more before its notice, doubling up
//   to about four seconds: an answer seen can still be one to an older notice (a state report sent
//   before its player read the notice), and the wait outgrows any such lag.
//
// The start check:
// - Every game that completes a round runs the check once, at the message that completed it, and
//   on what the stream has said alike to every game: the slots the relay's last list showed
//   connected, and each team, the fighter count and the mode as the host last sent them (the host
//   its own team in its own report). Never on a game's own tables: a client takes them from the
//   host's broadcast alone, and the host each player's report at once, so a team change the host
//   read just before its notice would pass the host's check and fail everybody else's, and the
//   host would stand in a match nobody joins.
// - The host reports its state and broadcasts its settings right in front of each notice, so the
//   tables it started everybody on are the ones every game judges. Nobody changes a team within a
//   round: that takes a menu, whose state ends the round.
// - A fighter whose game reports any state but "戦闘中" after its round completed is back in the
//   lobby: the match it left takes it for gone, as a slot the relay shows free.
#include "lobby_flow.h"

namespace {

constexpr int kMaxBackOffFrames = 127;

}  // namespace

int NoticeBackOffFrames(int failedRounds) {
    if (failedRounds <= 0) return 0;
    if (failedRounds >= 7) return kMaxBackOffFrames;
    return (1 << failedRounds) - 1;
}

// Whatever was kept before the notice belongs to an earlier round, whether or not this game saw
// that round fail.
void CLobby::OpenStartRound() {
    m_battleInbox.clear();
    if (!m_round.waiting) return;
    m_round = CStartRound{};
    m_round.waiting = m_round.open = true;
    for (int i = 0; i < kLobbySlots; ++i) {
        m_round.player[i] = i < m_slotCount && m_listed[i];
        if (m_round.player[i] && m_reportedStates[i] != kStateWaiting) m_round.over = true;
    }
    if (m_listsSinceArrival < 2) m_round.over = true;
    JudgeStartRound();
}

void CLobby::NoteRoundNotice() {
    m_noticeRead = true;
    for (int i = 0; i < kLobbySlots; ++i) {
        m_answers.due[i] = m_listed[i];
        m_answers.inBattle[i] = false;
    }
}

// A report from a slot that is no player is a newcomer's: the slot list that shows it ends the round.
void CLobby::NoteRoundReport(int slot, const std::string& state) {
    m_reportedStates[slot] = state;
    if (state != kStateInBattle) m_backInLobby |= 1u << slot;
    if (state == kStateInBattle)
        m_answers.inBattle[slot] = true;
    else if (state != kStateWaiting || m_answers.inBattle[slot])
        m_answers.due[slot] = false;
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
    m_listsSinceArrival = 0;
    for (std::string& state : m_reportedStates) state.clear();
    if (m_round.open && !m_round.complete) m_round.over = true;
}

void CLobby::NoteRoundSlotList(const std::string& body) {
    if (m_listsSinceArrival < 2) ++m_listsSinceArrival;
    for (int i = 0; i < kLobbySlots; ++i) {
        m_listed[i] = (size_t)i < body.size() && body[i] == 't';
        if (m_listed[i]) continue;
        m_reportedStates[i].clear();
        m_answers.due[i] = false;
    }
    if (!m_round.open || m_round.over || m_round.complete) return;
    for (int i = 0; i < kLobbySlots; ++i) {
        if (m_listed[i] && !m_round.player[i]) {
            m_round.over = true;
            return;
        }
        if (!m_listed[i]) m_round.player[i] = false;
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

bool CLobby::NoticeAnswered() const {
    if (m_listsSinceArrival < 2) return false;
    for (int i = 0; i < kLobbySlots; ++i)
        if (m_listed[i] && (m_answers.due[i] || m_reportedStates[i] != kStateWaiting)) return false;
    return true;
}

// The tables a match is built from take the round's players as connected and every other slot as
// empty, whatever slot lists came since: a game that left since then shows in the match's own
// watch of the lists, and a connection that came since plays no robot. The teams, the count and
// the mode are those the round was checked on, whatever the host chose since: a game slow through
// its connection check may read the next broadcast of a host whose match has already ended.
void CLobby::TakeRoundPlayers() {
    for (int i = 0; i < m_slotCount && i < kLobbySlots; ++i) {
        m_slotConnections[i] = m_roundPlayers[i] ? kSlotConnected : kSlotEmpty;
        m_slotTeams[i] = m_roundTables.teams[i];
    }
    m_fighters = m_roundTables.fighters;
    m_mode = m_roundTables.mode;
}

void CLobby::NoteStartTables(int slot, char letter, int number, const std::string& value) {
    switch (letter) {
        case 't': m_startTables.teams[slot] = value; break;
        case 'b': m_startTables.fighters = number; break;
        case 'g': m_startTables.mode = number; break;
        default: break;
    }
}
