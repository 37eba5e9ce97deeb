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
    bool confirmed = false;
    int frameNow = 0;
    CLobbyMenuHooks hooks;
    hooks.status = [&](int frame) {
        frameNow = frame;
        if (frame % kStartWaitStatusPeriod == 0) QueueStatusUpdate(*this);
    };
    hooks.confirm = [&](int*) {
        confirmed = true;  // on whichever item
        return 0;
    };
    hooks.beforeServe = [&](CMenuInput&, int* result) {
        *result = 0;
        const int leave = StartWaitBeforeServe(confirmed);
        confirmed = false;
        return leave;
    };
    hooks.afterServe = [&](int* result) {
        *result = 1;
        return StartWaitAfterServe(frameNow);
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
    m_sendStart = m_leaveBattle = false;
    m_noticeFrame = 0;
}

int CLobby::StartWaitBeforeServe(bool confirm) {
    const CStartWaitFrame f = DecideStartWait(m_slotConnections, m_slotStates, m_slotCount, m_ownId, m_ownState,
                                              confirm, m_link->IsConnected() != 0, m_round);
    if (f.fallBack) {
        m_round.open = false;
        m_battleInbox.clear();
    }
    m_ownState = f.ownState;
    if (f.statusUpdate) QueueStatusUpdate(*this);
    m_stateBeforeServe = m_ownState;
    m_sendStart = f.sendStart;
    m_leaveBattle = f.leaveBattle;
    return f.leaveRefused ? 1 : 0;
}

// The notice goes out once a status period while everybody waits: every game it finds waiting
// takes it, and a notice every frame beside the status records was more than a game that runs a
// few frames a second could read.
int CLobby::StartWaitAfterServe(int frame) {
    // The others see this game's "戦闘中" before any "開始待ち" it may go back to: that is how a
    // game whose reads lag behind tells the host's next start from the one it already took.
    if (m_ownState == kStateInBattle && m_stateBeforeServe != kStateInBattle) QueueStatusUpdate(*this);
    if (m_sendStart && m_ownState == kStateWaiting &&
        (m_noticeFrame == 0 || frame - m_noticeFrame >= kStartWaitStatusPeriod)) {
        QueueMessage(kStartNotice);
        m_noticeFrame = frame;
    }
    if (!m_leaveBattle) return 0;
    m_round = CStartRound{};
    BroadcastSettings();
    return 1;
}

// Tests nothing itself: the status records that arrive meanwhile are the last ones the match
// is built from.
void CLobby::CheckConnection() {
    for (int frame = 1; frame <= kCheckConnectionFrames && !g_quit; ++frame) {
        PumpLobbyPass();
        if (frame % kStartWaitStatusPeriod == 0) QueueStatusUpdate(*this);
        ServeNet();
        if (BeginFrame(kBlack)) {
            DrawTextFormat(0, 0, "%s", "接続の確認をしています");
            DrawStatusPanel();
            EndFrame();
        }
        g_frameTimer.Wait();
    }
}
