// The start handshake: every connected player waits until the host sees them all waiting and
// starts them with ">tb-start"; a refusal, once it has come back through the relay, takes its
// player back to the menu. Then 30 frames of service let the last status records arrive.
#include "lobby_flow.h"

#include "frame_loop.h"
#include "graphics.h"
#include "lobby_menu.h"

namespace {

constexpr uint32_t kBlack = 0xff000000;
constexpr const char* kStartNotice = ">tb-start";

}  // namespace

// 1 when every connected player is in battle, 0 after a refusal or the quit flag. The frame is
// the lobby menus' loop, relay requests included, with the start wait's own status period and
// decisions: a player who quits while the others wait shows in the next slot list as not
// connected, and the others start without that player.
int CLobby::StartWait() {
    if (g_quit) return 0;
    CMenu menu;
    menu.SetTitle("開始待ち");
    menu.AddItem("キャンセル");
    BeginStartWait();
    CLobbyMenuHooks hooks;
    hooks.serve = [&](int frame, bool confirm, int* result) {  // confirm on whichever item
        const int how = StartWaitFrame(frame, confirm);
        *result = how == kStartWaitInBattle ? 1 : 0;
        return how != kStartWaitStays;
    };
    hooks.draw = [] { DrawTextFormat(0, 0, "%s", "他のメンバーの接続を待っています"); };
    const int left = RunLobbyMenu(*this, menu, hooks) == 1 ? 1 : 0;
    m_round = CStartRound{};
    return left;
}

void CLobby::BeginStartWait() {
    m_battleInbox.clear();
    m_round = CStartRound{};
    m_round.waiting = true;
    m_leaveBattle = false;
    m_noticeInFlight = false;
    m_failedRounds = 0;
    m_gateOpenFrames = 0;
}

int CLobby::StartWaitFrame(int frame, bool confirm) {
    QueueCycleRequests(*this, frame);
    if (frame % kStartWaitStatusPeriod == 0) QueueStatusUpdate(*this);
    if (StartWaitBeforeServe(confirm)) {
        m_round = CStartRound{};
        return kStartWaitRefused;
    }
    ServeNet();
    return StartWaitAfterServe() ? kStartWaitInBattle : kStartWaitStays;
}

int CLobby::StartWaitBeforeServe(bool confirm) {
    const CStartWaitFrame f =
        DecideStartWait(m_slotStates, m_slotCount, m_ownId, m_ownState, confirm, m_link->IsConnected() != 0, m_round);
    if (f.fallBack) {
        m_round.open = false;
        m_battleInbox.clear();
        if (m_failedRounds < 1000) ++m_failedRounds;
    }
    m_ownState = f.ownState;
    if (f.statusUpdate) QueueStatusUpdate(*this);
    m_leaveBattle = f.leaveBattle;
    return f.leaveRefused ? 1 : 0;
}

// One notice at a time, and only once every player has answered the last one (net/lobby_round.cpp
// holds why), a few frames later after each round over in a row.
int CLobby::StartWaitAfterServe() {
    const bool due = !m_noticeInFlight && NoticeAnswered() &&
                     StartNoticeDue(m_slotConnections, m_slotStates, m_slotCount, m_ownId, m_ownState);
    m_gateOpenFrames = due ? m_gateOpenFrames + 1 : 0;
    if (due && m_gateOpenFrames > NoticeBackOffFrames(m_failedRounds)) {
        QueueStatusUpdate(*this);  // the tables every game checks the round on
        QueueMessage(kStartNotice);
        m_noticeInFlight = true;
        m_gateOpenFrames = 0;
    }
    if (!m_leaveBattle) return 0;
    for (int i = 0; i < kLobbySlots; ++i) m_roundPlayers[i] = m_round.player[i];
    m_roundTables = m_startTables;
    m_round = CStartRound{};
    m_backInLobby = 0;
    BroadcastSettings();
    return 1;
}

// Tests nothing itself: the status records that arrive meanwhile are the last ones the match
// is built from.
void CLobby::CheckConnection() {
    for (int frame = 1; frame <= kCheckConnectionFrames && !g_quit; ++frame) {
        PumpLobbyPass();
        CheckConnectionFrame(frame);
        if (BeginFrame(kBlack)) {
            DrawTextFormat(0, 0, "%s", "接続の確認をしています");
            DrawStatusPanel();
            EndFrame();
        }
        g_frameTimer.Wait();
    }
}

void CLobby::CheckConnectionFrame(int frame) {
    if (frame % kStartWaitStatusPeriod == 0) QueueStatusUpdate(*this);
    ServeNet();
}
