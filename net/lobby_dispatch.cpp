// Applying the messages a lobby receives: relay replies, status records, notices, chat and the
// battle messages it sets aside for the online battle. A record that fails its checks is
// dropped whole and logged: only the relay holds connections, so nobody can be cut off.
#include "lobby_flow.h"

#include "music.h"
#include "net_log.h"
#include "status_record.h"
#include "wire.h"

#include "sys_time.h"

namespace {

constexpr uint32_t kChatSpeakerColor = 0x99ddddff;  // "NAME:text"
constexpr uint32_t kChatNoticeColor = 0x99ffff55;   // lines without a speaker

}  // namespace

// A start round that completes stops the frame's dispatch: the game leaves its wait on the tables
// of that moment, as every game of the round does whatever it has read beyond, and what came after
// is applied once the wait has ended. The buffer is cut once, after the last message applied: a
// frame may bring tens of kilobytes of the smallest messages.
void CLobby::DispatchNet() {
    std::string tag, body;
    const auto held = [this] { return m_round.open && m_round.complete; };
    size_t at = 0;
    while (!held() && SplitMessageAt(m_recvBuffer, &at, tag, body)) ApplyMessage(tag, body);
    m_recvBuffer.erase(0, at);
    // A game that has no id yet answers once it has one: its reports could not be told apart before.
    if (m_noticeRead && QueueOwnState()) m_noticeRead = false;
    FinishNotices();
    if (!held() && m_recvBuffer.size() > kNetTextCap) {
        LogNetDrop("unfinished text over 64 KiB", m_recvBuffer);
        m_recvBuffer.clear();
    }
}

void CLobby::ApplyMessage(const std::string& tag, const std::string& body) {
    if (tag == ">i") {
        int id = ReadWireInt(body.c_str());
        if (id >= 0 && id < kLobbySlots)
            m_ownId = id;
        else
            LogNetDrop("own id", tag + body);
    } else if (tag == ">g") {
        ApplyStatusRecord(body);
    } else if (tag == ">t") {
        ApplyNotice(body);
    } else if (tag == ">c") {
        if (m_ownState == kStateInBattle) AppendBattleInbox(tag + body);
    } else if (tag == ">l") {
        ApplyConnectionFlags(body);
        NoteSlotList(body);
        NoteRoundSlotList(body);
        TakeFreshCount();
    } else if (tag == ">m") {
        ApplyChatLine(body);
    }
    // Any other tag (an unreplaced request, a stray text) has no effect.
}

// Sender id, slot and letter, one character each, then the value. The host's tables are the
// reference: clients take what the host writes, the host takes its own report and what each
// client reports about itself.
void CLobby::ApplyStatusRecord(const std::string& body) {
    if (body.size() < 3) {
        LogNetDrop("short status record", ">g" + body);
        return;
    }
    // A game that has not learnt its id yet reports as "-1": every receiver drops that, but under
    // a reason of its own, since each reason logs once a second and these come from every game
    // that joins: a bad record right behind one would otherwise go unlogged.
    if (body.compare(0, 4, "-1-1") == 0) {
        LogNetDrop("report before own id", ">g" + body);
        return;
    }
    const int sender = ReadWireDigit(body[0]);
    const char slotChar = body[1];
    const char letter = body[2];
    if (!IsStatusLetter(letter)) {
        LogNetDrop("status letter", ">g" + body);
        return;
    }
    if (slotChar >= '0' + kLobbySlots && slotChar <= '9') {
        LogNetDrop("status slot", ">g" + body);
        return;
    }
    const int slot = ReadWireDigit(slotChar);
    // Every game reads each player's own state reports, whoever takes them into its tables: the
    // start round is judged from them alone.
    const bool ownState = letter == 's' && body[0] == slotChar && slotChar >= '0' && slotChar < '0' + kLobbySlots;
    bool taken = true;
    if (sender == 0) {
        if (m_ownId == 0 && slot != 0) taken = false;  // the host's own broadcast, echoed
    } else {
        if (m_ownId != 0) taken = false;
        if (letter != 'r' && letter != 'n' && letter != 's' && letter != 't') taken = false;
    }
    // What the host sent of the start check's tables is read by the host too, from the echo: the
    // check judges the same on every game.
    const bool fromHost = body[0] == '0' && slotChar >= '0' && slotChar < '0' + kLobbySlots &&
                          (letter == 't' || letter == 'b' || letter == 'g');
    if (!taken && !ownState && !fromHost) return;
    std::string value = body.substr(3);
    const char* reason = nullptr;
    if (!CheckStatusValue(m_catalog, letter, value, &reason)) {
        LogNetDrop(reason, ">g" + body);
        return;
    }
    const int number = ReadWireInt(value.c_str());
    if (fromHost) NoteStartTables(slot, letter, number, value);
    if (ownState) NoteRoundReport(slot, value);
    if (!taken) return;
    switch (letter) {
        case 'r': m_slotCodes[slot] = value; break;
        case 'm': m_stage = number; break;
        case 'p': m_slotBattleIndex[slot] = number; break;
        case 'n': m_slotNames[slot] = value; break;
        case 's':
            m_slotStates[slot] = value;
            break;
        case 'g': m_mode = number; break;
        case 't': m_slotTeams[slot] = value; break;
        case 'l': m_timeLimit = number; break;
        case 'b': m_fighters = number; break;
        default: break;
    }
}

void CLobby::ApplyNotice(const std::string& body) {
    if (body == "b-start") {
        m_noticeInFlight = false;
        NoteRoundNotice();
        // A notice that finds this game "戦闘中" in a round already over opens the next round, as
        // it does for every game that fell back to "開始待ち" before reading it.
        if (m_ownState == kStateWaiting) {
            m_ownState = kStateInBattle;
            OpenStartRound();
        } else if (m_ownState == kStateInBattle && m_round.open && m_round.over) {
            OpenStartRound();
        }
    } else if (body == "b-end") {
        // Only a request that came after the start notice of this game's round belongs to it: no
        // game builds its match before every game has reported "戦闘中", so the greetings of the
        // wait and the last match's after-battle requests all came before it, and each request
        // after it (a join's greeting, a peer's F4, the after-battle requests of a game whose
        // match ended first) must end this game's match, even one not built yet.
        if (m_ownState == kStateInBattle) AppendBattleInbox(kEndRequest);
    } else if (body == "p-new") {
        NoteRoundArrival();
        PlayNoticeTune("midi\\qelvo\\j1_intro.mid", +1);
    } else if (body == "p-dell") {
        PlayNoticeTune("midi\\qelvo\\j2_end.mid", -1);
    } else if (!body.empty() && body[0] == 'c') {
        AppendBattleInbox(">tc" + body.substr(1));
    }
}

// Each announcement is a blocking HTTP request: anybody on the relay can send notices, so they
// are gathered and acted on once at the end of the frame's dispatch.
void CLobby::PlayNoticeTune(const char* path, int countChange) {
    m_noticeTune = path;
    m_noticeTimer = kNoticeFrames;
    if (m_ownId != 0) return;
    m_noticeCount = CountConnected() + countChange;
    m_noticeCounted = true;
}

void CLobby::FinishNotices() {
    if (m_chatBatch.Flush(m_chat)) PlayCue(1);
    if (m_noticeTune) {
        StopMusic();
        LoadMidi(m_noticeTune);
        PlayMusic(0);
        m_noticeTune = nullptr;
        if (m_noticeCounted) {
            m_noticeCounted = false;
            m_countDue = m_noticeCount != m_postedCount;
            PlayCue(2);
        }
    }
    if (m_countDue && (!m_postTried || SysGetTicks() - m_postedAt >= AnnounceGap())) AnnounceHost(m_noticeCount);
}

// Slots the reply does not reach (a short body) read as not connected. A slot's state goes with
// its player: whoever takes the slot next is in no state until it reports one, and a host must not
// start a newcomer on the last occupant's "開始待ち".
void CLobby::ApplyConnectionFlags(const std::string& body) {
    for (int i = 0; i < m_slotCount && i < kLobbySlots; ++i) {
        const bool connected = (size_t)i < body.size() && body[i] == 't';
        m_slotConnections[i] = connected ? kSlotConnected : kSlotEmpty;
        if (!connected) m_slotStates[i].clear();
    }
}

// Kept apart from the tables, which CountConnected turns back to waiting: a match needs the
// relay's own answer as it came.
void CLobby::NoteSlotList(const std::string& body) {
    // Compared for change only, so the counts may wrap.
    for (int i = 0; i < kLobbySlots; ++i)
        if ((size_t)i >= body.size() || body[i] != 't') ++m_slotListsShowingFree[i];
}

void CLobby::ApplyChatLine(const std::string& body) {
    if (HasControlByte(body)) {
        LogNetDrop("control byte in chat line", ">m" + body);
        return;
    }
    const bool speaker = body.find(':') != std::string::npos;  // ":" is never a second byte
    const uint32_t color = speaker ? kChatSpeakerColor : kChatNoticeColor;
    if (body.size() <= kChatLineMax) {
        m_chatBatch.Add(body, color);
        return;
    }
    LogNetDrop("chat line over 256 bytes", body.substr(kChatLineMax));
    m_chatBatch.Add(CutAtCharStart(body, kChatLineMax), color);
}
