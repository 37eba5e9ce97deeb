// CLobby: the network lobby. It owns the game's one connection to the relay, the text queues
// on both sides of it, and six slot tables (name, robot, team, connection, state, battle index)
// with the host's settings for the next battle, which the status records keep alike on every
// game. One lives on the network scene's stack while the lobby runs.
#pragma once

#include "chat_batch.h"
#include "digit_font.h"
#include "menu.h"
#include "net_link.h"
#include "robot_catalog.h"
#include "sound.h"
#include "stage.h"
#include "text_list.h"
#include "title.h"  // kGameVersion: the version the lobby greets with and announces

#include "sys_time.h"

#include <cstdint>
#include <memory>
#include <string>

class CHostList;
class CNetBattle;
class CSocketLink;

// ---- Limits --------------------------------------------------------------------------------------
constexpr int kLobbySlots = 6;              // the relay's six client slots
constexpr int kLobbyReceiveSize = 1024;     // one receive: at most 1023 bytes and a terminator
// A frame takes in what has arrived, up to this many receives: a game that runs a few frames a
// second, or whose reads come in small pieces, must not fall behind the others, and a flood must
// not hold the frame.
constexpr int kLobbyReceivesPerFrame = 64;
constexpr int kLobbySendChunk = 1024;       // one send a frame of at most this many characters
// Every text store the network fills: a relay anyone can connect to must not grow them for ever.
constexpr size_t kNetTextCap = 64 * 1024;
constexpr size_t kSlotTextMax = 64;         // slot names and state texts as received
constexpr size_t kChatLineMax = 256;        // chat lines as shown
constexpr int kLobbyStatusPeriod = 10;      // frames between status updates of UpdateNet
constexpr int kNoticeFrames = 150;          // the status panel blinks this long after a notice
constexpr unsigned kAnnounceGapMs = 5000;   // a host's count goes to the chat page at most this often
// A post the page did not take is tried again after the gap, doubled for every failure in a row
// up to this many times (about five minutes): a page that is down for good must not hold up the
// lobby's frames every few seconds.
constexpr int kAnnounceBackOffSteps = 7;

// ---- Wire texts ----------------------------------------------------------------------------------
constexpr const char* kRequestId = ">I-";         // the relay answers ">i" + the slot
constexpr const char* kRequestList = ">L------";  // the relay answers ">l" + six t/f flags

// ---- Slot connection texts (m_slotConnections), from the relay's ">l" flags -------------------------
constexpr const char* kSlotConnected = "接続";
constexpr const char* kSlotEmpty = "未接続";

// The start wait's round: what a start notice opened, judged from the relay's stream alone, so
// that every game of the round reaches the same verdict at the same message (net/lobby_round.cpp
// holds the rules).
struct CStartRound {
    bool waiting = false;            // the start wait runs: only there is a round judged
    bool open = false;               // a notice opened the round; no match left it yet
    bool player[kLobbySlots] = {};   // connected when the notice came, and ever since
    bool inBattle[kLobbySlots] = {}; // the player itself reported "戦闘中" since the notice
    bool over = false;               // no match of this round can be built; the next notice opens one
    bool complete = false;           // every player reported "戦闘中": the round's match is built
};

// The start check's tables as the stream has said them, alike on every game at every message:
// each team, the fighter count and the mode as the host last sent them (its broadcast, and its own
// report for its own team). The host's own tables take each player's report at once, and a
// client's only the host's next broadcast, so those two may differ at the message that completes a
// round (net/lobby_round.cpp holds why these are the ones judged).
struct CStartTables {
    std::string teams[kLobbySlots];
    int fighters = 0;
    int mode = 0;
};

// What the host waits for before its next notice: every player of the last one has answered it in
// the stream, so that no late answer to one notice can end the round of the next.
struct CNoticeAnswers {
    bool due[kLobbySlots] = {};       // listed connected at the notice; no answer seen yet
    bool inBattle[kLobbySlots] = {};  // reported "戦闘中" since the notice
};

class CLobby {
public:
    CLobby();                         // the game's lobby, on the engine's socket
    explicit CLobby(CNetLink* link);  // a lobby on a link of the caller's, which outlives it
    ~CLobby();                        // writes the connection settings back to ".\ap.ini"
    CLobby(const CLobby&) = delete;
    CLobby& operator=(const CLobby&) = delete;

    // ---- Network service -------------------------------------------------------------------------
    void UpdateNet();      // the garage's frame: status update every 10th frame, then the service
    void ReceiveNet();     // what has arrived, in receives of at most 1023 bytes, onto the receive buffer
    void SendNet();        // at most one chunk off the send queue, cut before a ">"
    void DispatchNet();    // applies every complete message of the receive buffer

    // ---- Writers ---------------------------------------------------------------------------------
    void QueueMessage(const std::string& message);  // appends one complete message
    void QueueRequest(const char* request);         // puts a relay request in front of the queue
    void QueueOwnStatus();
    void BroadcastSettings();                       // host only
    void AppendBattleInbox(const std::string& message);

    // ---- Slot tables -----------------------------------------------------------------------------
    int CountConnected();
    void BalanceTeams();
    int TeamImbalance();

    // ---- Sounds ------------------------------------------------------------------------------------
    void PlayCue(int cue);

    // ---- Host directory (the chat page) ----------------------------------------------------------
    void AnnounceHost(int count);  // a host posts its player count; -1 counts the connected slots
    void FetchHostList();          // the page into ".\data\dl_file.txt"
    bool ChooseHost();             // true when a host was chosen: IP and GestPort set
    // The chosen line (1 the first), or -1 for none, Cancel or quit; lineEntries[line] is the
    // list entry shown on that line.
    int HostChoiceMenu(const CHostList& list, int (&lineEntries)[kMenuItemCount]);

    // ---- Lobby flow, start handshake and match ---------------------------------------------------
    void Run();                // the whole lobby, from the name to leaving
    void ConnectToHost();      // starts the connection to IP, GestPort
    void PostJoinGreeting();
    void QueueLeaving();       // ">tp-dell", sent at once; a host withdraws its announcement
    int PlayMatch();           // "start" from the main menu: 0 when the start failed
    int StartWait();           // 1 when every connected player is in battle
    // The start wait's network side, one frame as its loop runs it (frame 1 the first): the
    // relay requests and status updates, the decision before the service, the service, the
    // decision after it. kStartWaitStays, or how the wait was left.
    void BeginStartWait();
    int StartWaitFrame(int frame, bool confirm);
    void CheckConnection();
    void CheckConnectionFrame(int frame);  // one of its 30 frames' network side
    // The round's players become the connected slots, and the tables it was checked on the teams,
    // fighter count and mode: the match every game of the round builds.
    void TakeRoundPlayers();
    void RunNetBattle();
    void WaitBattleEnd();
    void WaitBattleEndFrame(int frame);  // one of its 30 frames' network side
    void RandomizeCpuSlots();
    void EnterGarage();
    int TakeOwnRobotCode(const std::string& code);  // 1 when it was a valid code and taken
    // Tools and tests: called with each match's battle once it is set up, before its first frame,
    // and again when its loop has ended, before it is destroyed.
    void (*m_onMatch)(CNetBattle* battle, void* context) = nullptr;
    void* m_onMatchContext = nullptr;
    CNetBattle* m_battle = nullptr;  // the running match's battle; null outside a match

    // ---- Lobby menus, chat and status panel (lobby_menu.h holds the shared menu loop) ---------
    int MainMenu();                                        // 1-9 the line, 0 Cancel, -1 quit
    std::string RobotSelectMenu(const std::string& current);  // eight blanks on quit
    int MapSelectMenu();                                   // stage number, or -1
    int TeamSelectMenu();
    int TimeSelectMenu();
    int NumberSelectMenu();
    void ChatInput();
    bool CheckBattleStart();
    void AutoReply();
    void WriteChatLog();
    void WriteChatLogAt(const SysLocalTime& time);         // the file name from this time
    void ServeNet();                                       // receive, send, dispatch
    void DrawStatus();
    void DrawStatusPanel();

    // ---- Connection set-up screens (before the connection: no service, no panel) ------------
    int ConnectTypeMenu();                                 // 1 client, 2 host, 3 address, 0, -1
    void InputName();
    void InputMessage();
    void InputIp();
    void LaunchRelayServer();
    // A host's connect to its relay, tried again while the relay may still start: 1 once connected.
    int AwaitRelay(uint32_t address);
    int m_relayPid = 0;          // the started relay's (or its terminal's) process id; tests end it
    std::string m_relayTerminal; // the terminal it was started in, "" when detached

    // ---- Fields ----------------------------------------------------------------------------------
    CRobotCatalog m_catalog;   // decodes robot build codes for display and for record checks
    CStage m_stageInfo;        // beside GetStageInfo, which names the stages the panel shows
    std::unique_ptr<CSocketLink> m_socketLink;  // the game's own link; empty with an outside one
    CNetLink* m_link;
    std::string m_recvBuffer;
    std::string m_sendQueue;
    std::string m_ip;
    std::string m_battleInbox;
    int m_statusCounter;
    int m_statusPeriod;
    CTextList m_chat;

    int m_slotCount;
    std::string m_slotNames[kLobbySlots];
    std::string m_slotCodes[kLobbySlots];
    int m_slotBattleIndex[kLobbySlots];
    std::string m_slotTeams[kLobbySlots];
    std::string m_slotConnections[kLobbySlots];
    std::string m_slotStates[kLobbySlots];

    int m_stage;      // stage of the next battle ("m")
    int m_mode;       // 3 team battle, 4 All Survival ("g")
    int m_timeLimit;  // seconds, -1 unlimited ("l")
    int m_fighters;   // robots in the battle ("b")

    int m_ownId;      // the relay slot from ">i"; 0 hosts; -1 until the first reply
    std::string m_name;
    std::string m_ownCode;
    int m_ownStage;
    int m_ownBattleIndex;
    std::string m_ownTeam;
    std::string m_ownState;
    unsigned char m_announce;  // set once this game hosts
    std::string m_msg;
    int m_hostPort;
    int m_gestPort;
    std::string m_chatUrl;  // the chat page's base address, from the settings

    CDigitFont m_fonts[2];  // status panel text and its top line
    CSound m_cue1;          // chat line
    CSound m_cue2;          // a player's arrival or leaving
    int m_noticeTimer;
    int m_panelMode;
    // One receive may hold a hundred arrival and leaving notices: each frame restarts the tune
    // once. Each post blocks the frame, and any program on the relay can send notices, so the
    // count goes to the chat page at most every 5 seconds, and only a count that differs from
    // the last one posted; a change inside that time waits for it, the latest count once. The
    // relay's flags correct what a notice's count got wrong, and notice a game that died.
    const char* m_noticeTune;  // the tune of the frame's last notice; null when none came
    bool m_noticeCounted;      // a host counted the players on a notice this frame
    int m_noticeCount;         // the latest count, of a notice or of the relay's flags, to be posted
    bool m_countDue;           // m_noticeCount waits to be posted
    int m_postedCount;         // the count the chat page last took; -1 before the first
    unsigned m_postedAt;       // ms: when the last post was tried
    bool m_postTried;          // m_postedAt holds a time
    int m_postFailures;        // posts in a row the page did not take
    // For each slot, how many of the relay's slot lists showed it free. A match that stands still
    // reads them to tell a game gone from one paused; counts, so that a free slot shown by one
    // list is not lost behind a newcomer shown by the next in the same frame.
    unsigned m_slotListsShowingFree[kLobbySlots] = {};

    CStartRound m_round;
    // What the stream has said, the same on every game: the round is judged from it, and the host
    // starts nobody on less. Each slot's state as its player last reported it itself; "" when it
    // reported nothing since the slot was last shown free or since the last arrival notice.
    std::string m_reportedStates[kLobbySlots];
    bool m_listed[kLobbySlots] = {};  // the relay's last slot list, as it came
    int m_listsSinceArrival = 2;      // slot lists since the last arrival notice, counted to 2
    CNoticeAnswers m_answers;
    bool m_noticeRead = false;  // a start notice came that the own state has not answered yet
    bool m_roundPlayers[kLobbySlots] = {};  // the players of the last round that completed
    CStartTables m_startTables;
    CStartTables m_roundTables;  // m_startTables as the last round that completed left them
    // Slots whose game reported a state other than "戦闘中" since the last round completed: a
    // fighter back in the lobby, whose keys will never come.
    unsigned m_backInLobby = 0;
    bool m_leaveBattle = false;  // the start wait's decision before the service: leave after it
    // The host's notice is on its way through the relay: a second one decided before the first
    // came back would open a round every game takes for a new start after the first one failed.
    bool m_noticeInFlight = false;
    int m_failedRounds = 0;  // the host's rounds over in a row in this wait
    int m_gateOpenFrames = 0;  // the host's frames in a row on which a notice could go
    CChatBatch m_chatBatch;  // the frame's chat lines

private:
    void Construct();
    void ApplyMessage(const std::string& tag, const std::string& body);
    void ApplyStatusRecord(const std::string& body);
    void ApplyNotice(const std::string& body);
    void ApplyConnectionFlags(const std::string& body);
    void NoteSlotList(const std::string& body);
    void ApplyChatLine(const std::string& body);
    void PlayNoticeTune(const char* path, int countChange);
    unsigned AnnounceGap() const;  // the time the next post waits after the last one tried
    void FinishNotices();  // the frame's notices and chat lines: the tunes, the announcement and the cues, once
    void TakeFreshCount();  // a host: the count of fresh ">l" flags is due when not the one posted
    int StartWaitBeforeServe(bool confirm);  // 1: the refusal is through, leave
    int StartWaitAfterServe();               // 1: every player is in battle, leave
    void OpenStartRound();  // a start notice opened a round: nothing kept before it reaches a match
    void NoteRoundReport(int slot, const std::string& state);  // a player's own state report
    void NoteRoundSlotList(const std::string& body);  // the relay's slot list
    void NoteRoundArrival();  // a game's arrival notice
    void NoteStartTables(int slot, char letter, int number, const std::string& value);  // a record the host sent
    void NoteRoundNotice();   // any start notice, whoever reads it how: the answers it asks for
    bool NoticeAnswered() const;  // the stream's side of the host's decision to start everybody
    bool QueueOwnState();     // the own state report alone; false while the own id is unknown
    void JudgeStartRound();  // after each report and slot list: is the round complete
};

// Members of team A less members of team B among the first `fighters` slots.
int TeamImbalanceOf(const std::string (&teams)[kLobbySlots], int fighters, int slotCount);

// The robot build code of the lobby's defaults (type 29 in its first colours).
std::string DefaultBuildCode();
