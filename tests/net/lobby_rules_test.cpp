// The flow's decisions row by row: the start wait's frame from the tables, the checks before
// "start", and the values a match is built with.
#include "lobby_fixture.h"

#include "lobby_flow.h"
#include "test_folder.h"

namespace {

// ---- Start wait ----------------------------------------------------------------------------------

struct StartWaitRow {
    // Printed after every failed check, so a failure names its row.
    const char* what;
    const char* connections;  // one letter a slot: c "接続", e "未接続", w "待ち"
    const char* states;       // one letter a slot: w "開始待ち", b "戦闘中", r "戦闘拒否", m "メインメニュー", - empty
    // Index into the six-letter strings; the row's own slot letter is separate from ownState.
    int ownId;
    const char* ownState;     // same letters
    char round;               // - none open, o open, x over, c complete
    // Passed to DecideStartWait as its confirm argument; in these rows a true value is a cancel.
    bool confirm;
    bool connected;
    // Expected own-state letter after the frame; a change from 'b' to 'w' is also what the
    // fallBack check expects.
    const char* newState;
    // Expected flags; sendStart is not from DecideStartWait but from StartNoticeDue, run on the
    // frame's new own state.
    bool status, leaveRefused, sendStart, leaveBattle;
};

// Any other letter, '-' included, gives the empty string, which is how a row writes an empty slot.
std::string StateOf(char c) {
    switch (c) {
        case 'w': return kStateWaiting;
        case 'b': return kStateInBattle;
        case 'r': return kStateRefused;
        case 'm': return kStateMainMenu;
        default: return "";
    }
}

// Every letter but 'c' and 'e' gives "待ち", so 'w' rows get a slot that is joined but not yet
// connected.
std::string ConnectionOf(char c) { return c == 'c' ? kSlotConnected : c == 'e' ? kSlotEmpty : "待ち"; }

// The tables decide the host's start and a refusal; whether a game in battle leaves or waits
// again is the round's alone, whatever the tables show.
TEST(StartWaitRules, EachFrameFromTheTablesAndTheRound) {
    // Traced example: "round over: wait again" has own state 'b' and round 'x', so the new state
    // is 'w', a status update is due and fallBack must be true.
    const StartWaitRow rows[] = {
        {"host, all waiting: start", "cceeee", "ww----", 0, "w", '-', false, true, "w", false, false, true, false},
        {"client, all waiting: no start of its own", "cceeee", "ww----", 1, "w", '-', false, true, "w", false, false, false, false},
        {"host, one not yet waiting", "cceeee", "wm----", 0, "w", '-', false, true, "w", false, false, false, false},
        {"empty and waiting slots do not count", "ceweee", "wmm---", 0, "w", '-', false, true, "w", false, false, true, false},
        {"host in battle sends no more notices", "cceeee", "ww----", 0, "b", 'o', false, true, "b", false, false, false, false},
        {"round complete: leave", "cceeee", "bb----", 1, "b", 'c', false, true, "b", false, false, false, true},
        {"round complete, tables behind: leave", "cceeee", "bm----", 1, "b", 'c', false, true, "b", false, false, false, true},
        {"all in battle in the tables, round open: stay", "cceeee", "bb----", 1, "b", 'o', false, true, "b", false, false, false, false},
        {"host in battle, client still waiting", "cceeee", "bw----", 0, "b", 'o', false, true, "b", false, false, false, false},
        {"host cancels: its refusal has not come back yet", "cceeee", "ww----", 0, "w", '-', true, true, "r", true, false, false, false},
        {"cancel in battle does nothing", "cceeee", "bb----", 1, "b", 'c', true, true, "b", false, false, false, true},
        {"refusal came back: leave at once", "cceeee", "wr----", 1, "r", '-', false, true, "r", false, true, false, false},
        {"round over: wait again", "ccceee", "bbw---", 2, "b", 'x', false, true, "w", true, false, false, false},
        {"someone elsewhere in the tables, round open: stay", "ccceee", "bbm---", 2, "b", 'o', false, true, "b", false, false, false, false},
        {"a cancel in that frame stands", "ccceee", "bwm---", 1, "w", '-', true, true, "r", true, false, false, false},
        {"unconnected cancel leaves at once", "cceeee", "ww----", 1, "w", '-', true, false, "r", true, true, false, false},
        {"unconnected, refused earlier: leave", "cceeee", "ww----", 1, "r", '-', false, false, "r", false, true, false, false},
        {"unconnected in battle: wait again, to cancel", "cceeee", "bb----", 1, "b", 'o', false, false, "w", true, false, false, false},
    };
    for (const StartWaitRow& r : rows) {
        std::string connections[kLobbySlots], states[kLobbySlots];
        for (int i = 0; i < kLobbySlots; ++i) {
            connections[i] = ConnectionOf(r.connections[i]);
            states[i] = StateOf(r.states[i]);
        }
        // The round letter sets the flags: '-' leaves all false, 'o' sets only open, 'x' sets open
        // and over, 'c' sets open and complete.
        CStartRound round;
        round.open = r.round != '-';
        round.over = r.round == 'x';
        round.complete = r.round == 'c';
        // Only the states reach DecideStartWait; the connection letters are used only by
        // StartNoticeDue below.
        const CStartWaitFrame f =
            DecideStartWait(states, kLobbySlots, r.ownId, StateOf(r.ownState[0]), r.confirm, r.connected, round);
        EXPECT_EQ(f.ownState, StateOf(r.newState[0])) << r.what;
        EXPECT_EQ(f.statusUpdate, r.status) << r.what;
        EXPECT_EQ(f.leaveRefused, r.leaveRefused) << r.what;
        // fallBack has no column; it is expected exactly when the row's own state goes from battle
        // to waiting.
        EXPECT_EQ(f.fallBack, r.ownState[0] == 'b' && r.newState[0] == 'w') << r.what;
        // Uses the state after the frame, so a host whose cancel turns 'w' into 'r' is expected to
        // send no start.
        EXPECT_EQ(StartNoticeDue(connections, states, kLobbySlots, r.ownId, f.ownState), r.sendStart) << r.what;
        EXPECT_EQ(f.leaveBattle, r.leaveBattle) << r.what;
    }
}

// ---- Start checks and match set-up (lobbies need the engine for their sounds and fonts) ------------

TEST_F(LobbyTest, StartIsRefusedWithoutIdConnectionOrOwnSlot) {
    // One lobby serves every row, so each row rewrites all slot connections before it is checked.
    CTestLink link;
    CLobby lobby(&link);
    struct Row {
        int ownId;
        int connected;
        const char* ownSlot;
        const char* refusal;
    } rows[] = {
        {-1, 1, "接続", "no own id"},
        {6, 1, "接続", "no own id"},
        {2, 0, "接続", "not connected"},
        {2, 1, "待ち", "own slot not connected"},
        {2, 1, "未接続", "own slot not connected"},
        {2, 1, "接続", nullptr},
        {0, 1, "接続", nullptr},
    };
    for (const Row& r : rows) {
        lobby.m_ownId = r.ownId;
        for (int i = 0; i < kLobbySlots; ++i) lobby.m_slotConnections[i] = "接続";
        // Ids -1 and 6 lie outside the six slots, so no own slot is written and both rows expect
        // "no own id".
        if (r.ownId >= 0 && r.ownId < kLobbySlots) lobby.m_slotConnections[r.ownId] = r.ownSlot;
        const char* why = StartRefusal(lobby, r.connected);
        if (r.refusal)
            EXPECT_STREQ(why, r.refusal) << r.ownId << " " << r.connected;
        else
            EXPECT_EQ(why, nullptr) << r.ownId;
    }
}

// The first seven fields after what are the lobby's inputs; clock to mission are what
// MakeMatchSetup must give.
struct SetupRow {
    const char* what;
    const char* connections;  // c, e, w as above
    int mode, timeLimit, fighters, stage, ownId;
    int clock;
    float ammo;
    int expectFighters, robotCount, expectStage;
    const char* mission;
};

TEST_F(LobbyTest, MatchSetupFromTheTables) {
    // Worked numbers from the rows: 90 seconds gives clock 2700 (90 × 30) and ammo 1.5 (90 / 60);
    // no limit (-1) gives -30 and 10; 5000 is held to 999 and 0 raised to 1; 9 fighters stay 9 but
    // only 6 robots, 0 gives 1 robot; stage 7 becomes 1. In mode 4 the fighter count is not the
    // table's: 2 becomes 5 and 6 becomes 3.
    const SetupRow rows[] = {
        {"90 seconds", "cceeee", 3, 90, 2, 14, 1, 2700, 1.5f, 2, 2, 14, "敵勢力撃滅"},
        {"unlimited", "cceeee", 3, -1, 4, 2, 0, -30, 10.0f, 4, 4, 2, "敵勢力撃滅"},
        {"60 seconds, leader rule", "cceeee", 2, 60, 6, 17, 0, 1800, 1.0f, 6, 6, 17, "敵リーダー撃破"},
        {"All Survival, slots 0, 1, 4", "cceece", 4, 120, 2, 1, 4, 3600, 2.0f, 5, 5, 1, "サバイブ"},
        {"All Survival, slots 0, 1", "cceeee", 4, 60, 6, 1, 1, 1800, 1.0f, 3, 3, 1, "サバイブ"},
        {"other mode keeps the battle's rule", "cceeee", 1, 60, 2, 1, 0, 1800, 1.0f, 2, 2, 1, ""},
        {"clamped: stage, time, count", "cceeee", 3, 5000, 9, 7, 0, 999 * 30, 999 / 60.0f, 9, 6, 1, "敵勢力撃滅"},
        {"clamped: zero time and count", "cceeee", 3, 0, 0, 3, 0, 30, 1 / 60.0f, 0, 1, 3, "敵勢力撃滅"},
    };
    CTestLink link;
    for (const SetupRow& r : rows) {
        // A fresh lobby per row, so no setting carries over from the row before.
        CLobby lobby(&link);
        for (int i = 0; i < kLobbySlots; ++i) {
            lobby.m_slotConnections[i] = ConnectionOf(r.connections[i]);
            // Names P0 to P5 let the checks below tell player names from the CPU names of empty
            // slots.
            lobby.m_slotNames[i] = std::string("P") + std::to_string(i);
        }
        lobby.m_mode = r.mode;
        lobby.m_timeLimit = r.timeLimit;
        lobby.m_fighters = r.fighters;
        lobby.m_stage = r.stage;
        lobby.m_ownId = r.ownId;
        const CMatchSetup s = MakeMatchSetup(lobby);
        EXPECT_EQ(s.clock, r.clock) << r.what;
        EXPECT_FLOAT_EQ(s.ammoFactor, r.ammo) << r.what;
        EXPECT_EQ(s.fighters, r.expectFighters) << r.what;
        EXPECT_EQ(s.robotCount, r.robotCount) << r.what;
        EXPECT_EQ(s.stage, r.expectStage) << r.what;
        EXPECT_EQ(s.mission, r.mission) << r.what;
        EXPECT_EQ(s.ownIndex, r.ownId) << r.what;
        for (int i = 0; i < kLobbySlots; ++i) {
            // Only 'e' slots count as empty; a 'w' slot keeps owner i and its player name.
            const bool empty = r.connections[i] == 'e';
            EXPECT_EQ(s.owners[i], empty ? 0 : i) << r.what << " slot " << i;
            EXPECT_EQ(s.slotNames[i], empty ? std::string("CPU") + std::to_string(i) : std::string("P") + std::to_string(i)) << r.what;
            EXPECT_EQ(s.names[i], s.slotNames[i]) << r.what;
            // Mode 4 gives each slot its own team, i followed by "X"; other modes copy the lobby's
            // team strings.
            if (r.mode == 4)
                EXPECT_EQ(s.teams[i], std::to_string(i) + "X") << r.what;
            else
                EXPECT_EQ(s.teams[i], lobby.m_slotTeams[i]) << r.what;
        }
    }
}

// Battle indexes place each slot's team, owner and name on its robot, clamped to the six robots.
TEST_F(LobbyTest, MatchSetupFollowsTheBattleIndexes) {
    CTestLink link;
    CLobby lobby(&link);
    // Slots 0 and 1 swap robots; 99 lies past the six robots and is expected to land on robot 5.
    const int indexes[kLobbySlots] = {1, 0, 2, 3, 4, 99};
    const char* teams[kLobbySlots] = {"AL", "BL", "AM", "BM", "AM", "BM"};
    for (int i = 0; i < kLobbySlots; ++i) {
        lobby.m_slotBattleIndex[i] = indexes[i];
        lobby.m_slotTeams[i] = teams[i];
        // Slots 3 to 5 are not connected, so their robots get CPU names.
        lobby.m_slotConnections[i] = i < 3 ? "接続" : "未接続";
        lobby.m_slotNames[i] = std::string("N") + std::to_string(i);
    }
    lobby.m_ownId = 0;
    const CMatchSetup s = MakeMatchSetup(lobby);
    // Own slot 0 sits on robot 1 through its battle index, so the own index is 1, not the id.
    EXPECT_EQ(s.ownIndex, 1);
    EXPECT_EQ(s.battleIndex[5], 5);
    EXPECT_EQ(s.teams[0], "BL");
    EXPECT_EQ(s.teams[1], "AL");
    // Owners follow the robot: robot 0 carries slot 1, so its owner is 1 and its name N1.
    EXPECT_EQ(s.owners[0], 1);
    EXPECT_EQ(s.owners[1], 0);
    EXPECT_EQ(s.names[0], "N1");
    EXPECT_EQ(s.names[1], "N0");
    EXPECT_EQ(s.names[5], "CPU5");
}

}  // namespace
