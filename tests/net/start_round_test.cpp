// Several real lobbies through the whole start in one process, on the relay inside the test: each
// runs the start wait's frame, the connection check and the match set-up the game runs, against
// seeded runs of what players and lines do to them: a delay on every link, fixed or with a spread,
// the host mostly next to the relay and the others farther; reads in small pieces, stalls of
// seconds, a cancel, joiners that choose start at once or quit within frames, bare connections
// that come and go, games that quit with a newcomer in their slot before the next list, each at a
// tick of its own or just after one of the host's notices. Every match is judged as it is built
// and while it runs: the games of one notice build the same players, and none takes a key record
// or an end request from before its notice. Once the comings and goings stop, every game present
// fights in one match of exactly the games present, and nobody waits for good.
#include "lobby_fixture.h"

#include "fake_relay.h"
#include "lobby_flow.h"
#include "lobby_menu.h"

#include "sys_rand.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>

namespace {

// A line that hands over at most `m_max` bytes a receive, and keeps all it handed over: the
// account of what the game read, against which its matches are judged.
class CLogLink : public CNetLink {
public:
    CLogLink(CNetLink* inner, int max) : m_inner(inner), m_max(max) {}
    int IsConnected() override { return m_inner->IsConnected(); }
    int IsReadable() override { return m_inner->IsReadable(); }
    int IsWritable() override { return m_inner->IsWritable(); }
    int Receive(char* buffer, int size) override {
        const int n = m_inner->Receive(buffer, std::min(size, m_max + 1));
        if (n > 0) m_log.append(buffer, (size_t)n);
        return n;
    }
    int Send(const char* data, int length) override { return m_inner->Send(data, length); }

    std::string m_log;

private:
    CNetLink* m_inner;
    int m_max;
};

// A state or connection text as one letter, for the account of a failed run.
char Letter(const std::string& text) {
    if (text == kStateWaiting) return 'w';
    if (text == kStateInBattle) return 'b';
    if (text == kStateMainMenu) return 'm';
    if (text == kStateRefused) return 'r';
    if (text == kStateAfterBattle) return 'e';
    if (text == kSlotConnected) return 'c';
    if (text == kSlotEmpty) return '-';
    return text.empty() ? '_' : '?';
}

enum class Phase { Menu, Wait, Check, Match, After, Gone };
const char* PhaseName(Phase p) {
    static const char* const names[] = {"menu", "wait", "check", "match", "after", "gone"};
    return names[(int)p];
}

constexpr long kEventTicks = 600;    // joins, leaves, stalls and bare connections happen before this
constexpr long kRunTicks = 12000;    // by then every start must have ended
constexpr long kSettledTicks = 150;  // every game present in a match this long: done
constexpr long kSwapJoinTicks = 300;  // far longer than a quitter's last bytes take to the relay
constexpr const char* kNotice = ">tb-start";
constexpr const char* kStrayKeys = ">c8";  // a key record left over from a match, numbered

int CountIn(const std::string& text, const std::string& what, size_t from = 0, size_t to = std::string::npos) {
    int n = 0;
    to = std::min(to, text.size());
    for (size_t at = text.find(what, from); at != std::string::npos && at + what.size() <= to; at = text.find(what, at + 1)) ++n;
    return n;
}

struct SimGame {
    CNetLink* relayLink = nullptr;
    std::unique_ptr<CLogLink> link;
    std::unique_ptr<CLobby> lobby;  // none: a bare connection
    Phase phase = Phase::Menu;
    int frame = 0;
    int menuCounter = 0;
    long startAt = 0;       // the player chooses start from the menu at this tick
    int cancelAt = -1;      // the wait frame of a cancel
    long leaveAt = -1;      // a joiner that quits, a bare connection that goes
    long changeAt = -1;     // the player changes its team (the host also the count and mode) from the menu
    long stallFrom = -1, stallTo = -1;
    int every = 1;          // one frame every so many ticks
    std::string battle;     // what the current match took from the inbox
    size_t noticeAt = 0;    // where in the log the notice of the current match's round lies
    long notice = -1;       // that notice, counted over the whole relay
    unsigned freeLists[kLobbySlots] = {};  // the lobby's counts of lists showing each slot free, at the match's start
    CMatchSetup setup;
};

// What comes and goes in a run: a joiner who starts at once, a joiner who quits within frames, a
// bare connection, or a game that quits and a joiner that takes its slot before the next list.
// Some come at a fixed tick, some a few ticks after the host sends a given notice.
struct Event {
    enum Kind { kStarter, kQuitter, kBare, kSwap } kind;
    long tick;      // -1: timed to a notice
    int notice;     // the host's notice (1 the first) it follows
    long offset;    // ticks after that notice
};

// A match as the first game of its notice built it.
struct BuiltMatch {
    CMatchSetup setup;
    bool players[kLobbySlots];
};

class CStartSim {
public:
    explicit CStartSim(unsigned seed) : m_relay(seed), m_random(seed) {
        m_relay.SetSplits(false);
        m_relay.KeepChunks(true);
        m_jitter = Draw(2) == 0 ? 0 : 1 + (int)Draw(4);
    }

    unsigned Draw(unsigned bound) { return bound ? (unsigned)(m_random() % bound) : 0; }

    SimGame* Connect(bool bare, long tick) {
        CNetLink* relayLink = m_relay.Join();
        if (!relayLink) return nullptr;
        m_games.push_back(std::make_unique<SimGame>());
        SimGame& g = *m_games.back();
        g.relayLink = relayLink;
        // The host next to the relay in most runs, the others as far as a tenth of a second or so.
        const bool host = m_relay.SlotOf(relayLink) == 0;
        if (host && Draw(5) != 0)
            m_relay.SetLinkDelay(relayLink, (int)Draw(2), (int)Draw(2), m_jitter);
        else
            m_relay.SetLinkDelay(relayLink, (int)Draw(26), (int)Draw(26), m_jitter);
        if (bare) return &g;
        // Pieces of 40 bytes still bring a frame more than all the games say in it together.
        g.link = std::make_unique<CLogLink>(relayLink, Draw(3) == 0 ? 40 + (int)Draw(261) : kLobbyReceiveSize);
        g.lobby = std::make_unique<CLobby>(g.link.get());
        CLobby& l = *g.lobby;
        l.m_name = std::to_string(m_games.size());
        l.m_name.insert(0, 1, 'P');  // not "P" + ...: a false -Wrestrict of GCC 12
        l.m_mode = 4;  // All Survival until the host changes it: no start fails on the teams or the count
        l.m_fighters = kLobbySlots;
        l.m_ownState = kStateMainMenu;
        if (Draw(2) == 0) g.changeAt = tick + (long)Draw(kEventTicks);
        l.PostJoinGreeting();
        l.SendNet();
        if (Draw(4) == 0) g.every = 2 + (int)Draw(3);
        if (Draw(3) == 0) {
            g.stallFrom = tick + (long)Draw(kEventTicks);
            g.stallTo = g.stallFrom + 30 + (long)Draw(270);
        }
        if (Draw(4) == 0) g.cancelAt = 1 + (int)Draw(60);
        return &g;
    }

    void Leave(SimGame& g) {
        if (g.lobby) g.lobby->QueueLeaving();
        m_relay.Leave(g.relayLink);
        g.phase = Phase::Gone;
    }

    // "" or what went wrong.
    std::string Step(SimGame& g, long tick) {
        CLobby& l = *g.lobby;
        ++g.frame;
        switch (g.phase) {
            case Phase::Menu:
                StepMenuCycle(l, &g.menuCounter);
                // Now and then a key record the match that ended sent late: no later match may take it.
                if (Draw(40) == 0) l.QueueMessage(kStrayKeys + Serial());
                l.ServeNet();
                ChangeSettings(g, tick);
                if (g.leaveAt >= 0 && tick >= g.leaveAt) {
                    Leave(g);
                } else if (tick >= g.startAt && !StartRefusal(l, l.m_link->IsConnected())) {
                    l.m_ownState = kStateWaiting;
                    l.BeginStartWait();
                    g.phase = Phase::Wait;
                    g.frame = 0;
                }
                break;
            case Phase::Wait: {
                const int how = l.StartWaitFrame(g.frame, g.frame == g.cancelAt);
                if (how == kStartWaitRefused) {
                    g.cancelAt = -1;
                    BackToMenu(g, tick);
                } else if (how == kStartWaitInBattle) {
                    NoteRoundNotice(g);
                    const bool starts = l.CheckBattleStart();
                    const std::string why = CompareVerdicts(g, starts);
                    if (!why.empty()) return why;
                    if (!starts) {
                        BackToMenu(g, tick);
                    } else {
                        g.phase = Phase::Check;
                        g.frame = 0;
                    }
                }
                break;
            }
            case Phase::Check:
                l.CheckConnectionFrame(g.frame);
                if (g.frame == kCheckConnectionFrames) {
                    l.TakeRoundPlayers();
                    g.setup = MakeMatchSetup(l);
                    g.battle.clear();
                    for (int s = 0; s < kLobbySlots; ++s) g.freeLists[s] = l.m_slotListsShowingFree[s];
                    g.phase = Phase::Match;
                    g.frame = 0;
                    const std::string why = CompareWithTheRoundsOthers(g);
                    if (!why.empty()) return why;
                }
                break;
            case Phase::Match: {
                if (g.frame % kMatchStatusPeriod == 0) QueueStatusUpdate(l);
                l.ServeNet();
                g.battle += l.m_battleInbox;
                l.m_battleInbox.clear();
                const std::string why = CheckBattleIsTheRounds(g);
                if (!why.empty()) return why;
                // A fighter's game gone ends the match once a list shows its slot free or it says it
                // is back in the lobby, as the match's own watch does.
                bool gone = false;
                for (int s = 0; s < kLobbySlots; ++s)
                    gone = gone || (l.m_roundPlayers[s] &&
                                    (l.m_slotListsShowingFree[s] != g.freeLists[s] || (l.m_backInLobby & (1u << s))));
                if (gone || g.battle.find(kEndRequest) != std::string::npos) {
                    l.m_ownState = kStateAfterBattle;
                    l.AutoReply();
                    g.phase = Phase::After;
                    g.frame = 0;
                }
                break;
            }
            case Phase::After:
                l.WaitBattleEndFrame(g.frame);
                if (g.frame == kAfterBattleFrames) {
                    l.RandomizeCpuSlots();
                    BackToMenu(g, tick);
                }
                break;
            case Phase::Gone:
                break;
        }
        return "";
    }

    // A player takes the other team, now and then choosing start in the same frame; the host may
    // choose a fighter count and mode instead. Once the run's events are over the host chooses All
    // Survival, so that the games present can start whatever the teams.
    void ChangeSettings(SimGame& g, long tick) {
        CLobby& l = *g.lobby;
        const bool host = l.m_ownId == 0;
        if (host && tick >= kEventTicks) {
            if (l.m_mode != 4 || l.m_fighters != SurvivalFighterCount(l.m_slotConnections, l.m_slotCount)) {
                ApplyNumberChoice(4, l.m_slotConnections, l.m_slotCount, &l.m_fighters, &l.m_mode);
                l.QueueOwnStatus();
            }
            return;
        }
        if (g.changeAt < 0 || tick < g.changeAt || tick >= kEventTicks) return;
        if (host && Draw(2) == 0)
            ApplyNumberChoice(1 + (int)Draw(4), l.m_slotConnections, l.m_slotCount, &l.m_fighters, &l.m_mode);
        else
            l.m_ownTeam = TeamTagForChoice(l.m_ownTeam[0] == 'A' ? 2 : 1, l.m_ownTeam);
        l.QueueOwnStatus();
        g.changeAt = tick + 1 + (long)Draw(120);
        if (Draw(2) == 0) g.startAt = tick;
    }

    // Every game of one notice's round decides alike whether its match begins.
    std::string CompareVerdicts(const SimGame& g, bool starts) {
        if (g.notice < 0) return "a round completed without a notice\n" + Describe();
        const auto first = m_verdicts.emplace(g.notice, starts);
        if (first.first->second == starts) return "";
        return "the games of notice " + std::to_string(g.notice) + " decided differently whether its match begins\n" +
               Describe();
    }

    std::string Serial() {
        char digits[16];
        snprintf(digits, sizeof digits, "%012lu", ++m_serial);
        return digits;
    }

    // The wait has just ended in battle: its dispatch stopped right after the message that
    // completed the round, so the round's notice is the last one read.
    void NoteRoundNotice(SimGame& g) {
        const std::string& log = g.link->m_log;
        const size_t read = log.size() - g.lobby->m_recvBuffer.size();
        g.noticeAt = read >= strlen(kNotice) ? log.rfind(kNotice, read - strlen(kNotice)) : std::string::npos;
        if (g.noticeAt == std::string::npos) {
            g.notice = -1;
            return;
        }
        long before = 0;
        const std::vector<std::string>& chunks = m_relay.Chunks();
        const size_t joined = m_relay.ChunksBeforeJoin(g.relayLink);
        for (size_t c = 0; c < joined && c < chunks.size(); ++c) before += CountIn(chunks[c], kNotice);
        g.notice = before + CountIn(g.link->m_log, kNotice, 0, g.noticeAt + strlen(kNotice));
    }

    // Every game of one notice builds the same match: the same players in the same robots. Names
    // are the tables' and may lag behind: a host that stood still through a client's check has
    // not yet told it the name it took.
    std::string CompareWithTheRoundsOthers(const SimGame& g) {
        if (g.notice < 0) return "a match built without a notice\n" + Describe();
        BuiltMatch built;
        built.setup = g.setup;
        for (int s = 0; s < kLobbySlots; ++s) built.players[s] = g.lobby->m_roundPlayers[s];
        const auto first = m_built.emplace(g.notice, built);
        if (first.second) return "";
        const BuiltMatch& other = first.first->second;
        std::ostringstream differ;
        if (other.setup.robotCount != built.setup.robotCount) differ << " robots " << other.setup.robotCount << "/" << built.setup.robotCount;
        for (int s = 0; s < kLobbySlots; ++s) {
            if (other.players[s] != built.players[s]) differ << " player " << s;
            if (other.setup.owners[s] != built.setup.owners[s]) differ << " owner of robot " << s;
        }
        if (differ.str().empty()) return "";
        return "two games built different matches of notice " + std::to_string(g.notice) + ":" + differ.str() + "\n" + Describe();
    }

    // A match takes only what came after its notice: a stray key record or an end request from
    // before would end it, or step it on keys nobody sent for it.
    std::string CheckBattleIsTheRounds(const SimGame& g) {
        const std::string& log = g.link->m_log;
        for (size_t at = g.battle.find(kStrayKeys); at != std::string::npos; at = g.battle.find(kStrayKeys, at + 1)) {
            const std::string record = g.battle.substr(at, strlen(kStrayKeys) + 12);
            const size_t sent = log.find(record);
            if (sent == std::string::npos || sent < g.noticeAt)
                return "a match took the key record " + record + " from before its notice\n" + Describe();
        }
        const size_t read = log.size() - g.lobby->m_recvBuffer.size();
        if (CountIn(g.battle, kEndRequest) > CountIn(log, kEndRequest, g.noticeAt, read))
            return "a match took an end request from before its notice\n" + Describe();
        return "";
    }

    void BackToMenu(SimGame& g, long tick) {
        g.lobby->m_ownState = kStateMainMenu;
        g.phase = Phase::Menu;
        g.frame = 0;
        g.startAt = tick + (long)Draw(60);
    }

    // "" once the run's events are over and every game present has fought in a match for a while
    // (a match that ends goes back to the menu); else what does not hold yet.
    std::string Settled(long* since, long tick, bool eventsOver) {
        std::string why;
        for (const auto& g : m_games) {
            if (!g->lobby || g->phase == Phase::Gone) continue;
            if (g->phase != Phase::Match) why = "a game not in a match";
        }
        if (!why.empty() || !eventsOver) {
            *since = tick;
            return why.empty() ? "events" : why;
        }
        return tick - *since >= kSettledTicks ? "" : "settling";
    }

    std::string Describe() {
        std::ostringstream out;
        for (size_t i = 0; i < m_games.size(); ++i) {
            const SimGame& g = *m_games[i];
            out << "  game " << i << " slot " << m_relay.SlotOf(g.relayLink);
            if (!g.lobby) {
                out << (g.phase == Phase::Gone ? " bare, gone\n" : " bare\n");
                continue;
            }
            const CLobby& l = *g.lobby;
            out << " id " << l.m_ownId << " " << PhaseName(g.phase) << " frame " << g.frame << " state " << Letter(l.m_ownState)
                << " round open " << l.m_round.open << " over " << l.m_round.over << " complete " << l.m_round.complete
                << " in flight " << l.m_noticeInFlight << " tables";
            for (int s = 0; s < kLobbySlots; ++s) out << " " << Letter(l.m_slotConnections[s]) << Letter(l.m_slotStates[s]);
            out << " round";
            for (int s = 0; s < kLobbySlots; ++s) out << (l.m_round.player[s] ? (l.m_round.inBattle[s] ? 'b' : 'p') : '-');
            out << " reports";
            for (int s = 0; s < kLobbySlots; ++s) out << Letter(l.m_reportedStates[s]);
            out << " due ";
            for (int s = 0; s < kLobbySlots; ++s) out << (l.m_answers.due[s] ? (l.m_answers.inBattle[s] ? 'b' : 'd') : '.');
            out << " lists " << l.m_listsSinceArrival << " failed " << l.m_failedRounds << " checked on";
            for (int s = 0; s < kLobbySlots; ++s) out << " " << l.m_startTables.teams[s];
            out << " " << l.m_startTables.fighters << "/" << l.m_startTables.mode << " own";
            for (int s = 0; s < kLobbySlots; ++s) out << " " << l.m_slotTeams[s];
            out << " " << l.m_fighters << "/" << l.m_mode;
            out << " unread " << l.m_recvBuffer.size() << " queued " << l.m_sendQueue.size()
                << " readable " << g.relayLink->IsReadable() << " every " << g.every << " stall " << g.stallFrom << "-" << g.stallTo;
            out << " last match";
            for (int s = 0; s < kLobbySlots; ++s) out << l.m_roundPlayers[s];
            out << " of notice " << g.notice << " notices read " << CountIn(g.link->m_log, kNotice) << "\n";
        }
        return out.str();
    }

    CFakeRelay m_relay;
    std::mt19937 m_random;
    int m_jitter = 0;
    unsigned long m_serial = 0;
    std::vector<std::unique_ptr<SimGame>> m_games;
    std::map<long, BuiltMatch> m_built;  // by notice
    std::map<long, bool> m_verdicts;     // by notice: whether its match begins
    std::vector<Event> m_pending;        // the joiners that take a slot a quitter freed
};

// One seeded run: "" when the start ended as it must, else what went wrong.
std::string PlayStart(unsigned seed) {
    GameSrand(seed);  // the greetings' and the CPU robots' draws: a run plays the same alone
    CStartSim sim(seed);
    const int players = 2 + (int)sim.Draw(5);
    for (int i = 0; i < players; ++i) sim.Connect(false, 0)->startAt = (long)sim.Draw(30);
    std::vector<Event> events;
    for (int n = (int)sim.Draw(6); n > 0; --n) {
        Event e{(Event::Kind)sim.Draw(4), (long)sim.Draw(kEventTicks), 0, 0};
        if (sim.Draw(2) == 0) {
            e.tick = -1;
            e.notice = 1 + (int)sim.Draw(3);
            e.offset = (long)sim.Draw(12);
        }
        events.push_back(e);
    }
    int hostNotices = 0;
    long since = 0;
    // False when the relay had no free slot.
    const auto fire = [&](const Event& e, long tick) {
        if (e.kind == Event::kSwap) {
            std::vector<SimGame*> leavers;  // never the host: without it nobody starts
            for (const auto& g : sim.m_games)
                if (g->lobby && g->phase != Phase::Gone && sim.m_relay.SlotOf(g->relayLink) > 0) leavers.push_back(g.get());
            if (!leavers.empty()) sim.Leave(*leavers[sim.Draw((unsigned)leavers.size())]);
            sim.m_pending.push_back({Event::kStarter, tick + 1 + (long)sim.Draw(3), 0, 0});
            return true;
        }
        SimGame* g = sim.Connect(e.kind == Event::kBare, tick);
        if (!g) return false;
        if (e.kind == Event::kStarter) g->startAt = tick;
        if (e.kind == Event::kQuitter) g->leaveAt = tick + 2 + (long)sim.Draw(9);
        if (e.kind == Event::kBare) g->leaveAt = tick + 1 + (long)sim.Draw(40);
        return true;
    };
    for (long tick = 0; tick < kRunTicks; ++tick) {
        // Events timed to a notice that never came are dropped with the others' end.
        for (size_t i = 0; i < events.size();) {
            Event& e = events[i];
            if (e.tick < 0 && e.notice <= hostNotices) e.tick = tick + e.offset;
            const bool due = e.tick >= 0 && e.tick <= tick;
            if (due) fire(e, tick);
            if (due || (tick >= kEventTicks && e.tick < 0)) events.erase(events.begin() + (long)i);
            else ++i;
        }
        // A swap's joiner takes the quitter's slot as soon as the relay has freed it, unless
        // another newcomer took it first and none comes free for long (that one's greeting ends
        // a match the quitter was in, as this joiner's would).
        for (size_t i = 0; i < sim.m_pending.size();) {
            const Event& e = sim.m_pending[i];
            if (e.tick > tick || (!fire(e, tick) && tick < e.tick + kSwapJoinTicks)) {
                ++i;
                continue;
            }
            sim.m_pending.erase(sim.m_pending.begin() + (long)i);
        }
        sim.m_relay.Pump();
        for (size_t i = 0; i < sim.m_games.size(); ++i) {
            SimGame& g = *sim.m_games[i];
            if (g.phase == Phase::Gone) continue;
            if (!g.lobby) {
                if (tick >= g.leaveAt) sim.Leave(g);
                continue;
            }
            if ((tick >= g.stallFrom && tick < g.stallTo) || tick % g.every != 0) continue;
            const bool inFlight = g.lobby->m_noticeInFlight;
            const std::string why = sim.Step(g, tick);
            if (!why.empty()) return why;
            if (i == 0 && !inFlight && g.lobby->m_noticeInFlight) ++hostNotices;
        }
        const bool eventsOver = tick >= kEventTicks && events.empty() && sim.m_pending.empty();
        if (!sim.Settled(&since, tick, eventsOver).empty()) continue;
        // Every game present in one match, whose players are exactly those games.
        const SimGame* first = nullptr;
        bool present[kLobbySlots] = {};
        for (const auto& g : sim.m_games)
            if (g->lobby && g->phase != Phase::Gone) present[sim.m_relay.SlotOf(g->relayLink)] = true;
        for (const auto& g : sim.m_games) {
            if (!g->lobby || g->phase == Phase::Gone) continue;
            for (int s = 0; s < kLobbySlots; ++s)
                if (g->lobby->m_roundPlayers[s] != present[s]) return "a match's players are not the games present\n" + sim.Describe();
            if (!first) first = g.get();
            if (g->notice != first->notice) return "the games present fight matches of different notices\n" + sim.Describe();
        }
        return "";
    }
    return "the start did not end (" + sim.Settled(&since, kRunTicks, true) + ")\n" + sim.Describe();
}

// ---- One round, every game's verdict -------------------------------------------------------------

// A game of the round below: its link, its lobby, and how its wait ended.
struct RoundGame {
    CNetLink* link = nullptr;
    std::unique_ptr<CLobby> lobby;
    int menu = 0, frame = 0;
    bool waiting = false, gone = false;
    int verdict = -1;  // whether its match begins; -1 while it waits
};

struct RoundCase {
    const char* what;
    int games;
    const char* teams;  // each game's own team to begin with, 'A' or 'B'
    int quitter;        // a game that leaves from its menu at frame 0 of the change's window, or -1
    char twosTeam;      // the team TWO takes in the frame it chooses start
};

// "4 Doubles"; every game but TWO (and a quitter) waits; TWO takes a team and starts at
// `changeAt`, the host's wait began `hostPhase` frames before the others', and the links are as
// slow as given. "" when every game decided as the host did, else how they differed.
std::string PlayOneRound(const RoundCase& c, int changeAt, int hostPhase, int hostEvery, int twoDelay) {
    CFakeRelay relay(1);
    relay.SetSplits(false);
    RoundGame games[kLobbySlots];
    for (int i = 0; i < c.games; ++i) {
        RoundGame& g = games[i];
        g.link = relay.Join();
        const int delay = i == 0 ? 0 : i == 2 ? twoDelay : 2;
        relay.SetLinkDelay(g.link, delay, delay, 0);
        g.lobby = std::make_unique<CLobby>(g.link);
        g.lobby->m_name = std::string(1, char('P' + i));
        g.lobby->m_ownTeam = c.teams[i] == 'A' ? "AM" : "BM";
        g.lobby->m_ownState = kStateMainMenu;
        g.lobby->PostJoinGreeting();
        g.lobby->SendNet();
    }
    games[0].lobby->m_fighters = 4;
    games[0].lobby->m_mode = 3;
    constexpr int kSettle = 40, kFrames = 400;
    for (int frame = 1; frame < kFrames; ++frame) {
        relay.Pump();
        bool decided = true;
        for (int i = 0; i < c.games; ++i) {
            RoundGame& g = games[i];
            CLobby& l = *g.lobby;
            if (g.gone || (i == 0 && frame >= kSettle - 10 && frame % hostEvery != 0)) {
                decided = decided && (g.gone || g.verdict >= 0);
                continue;
            }
            const bool starts = i == 0 ? g.frame == 0 && !g.waiting && g.verdict < 0 && frame >= kSettle - 10 - hostPhase
                                       : frame == (i == 2 ? kSettle + changeAt : kSettle);
            if (i == c.quitter && frame == kSettle + 10) {
                l.QueueLeaving();
                relay.Leave(g.link);
                g.gone = true;
                continue;
            }
            if (starts && i != c.quitter) {
                if (i == 2) {
                    l.m_ownTeam = c.twosTeam == 'A' ? "AM" : "BM";
                    l.QueueOwnStatus();
                }
                l.m_ownState = kStateWaiting;
                l.BeginStartWait();
                g.waiting = true;
            }
            if (g.waiting) {
                const int how = l.StartWaitFrame(++g.frame, false);
                if (how == kStartWaitRefused) return "a game refused";
                if (how == kStartWaitInBattle) {
                    g.waiting = false;
                    g.verdict = l.CheckBattleStart();
                    g.frame = 0;
                }
            } else if (g.verdict >= 0) {
                l.CheckConnectionFrame(++g.frame);
            } else {
                StepMenuCycle(l, &g.menu);
                l.ServeNet();
            }
            decided = decided && g.verdict >= 0;
        }
        if (!decided) continue;
        std::string differ;
        for (int i = 1; i < c.games; ++i)
            if (!games[i].gone && games[i].verdict != games[0].verdict)
                differ += " game " + std::to_string(i) + (games[i].verdict ? " starts" : " refuses");
        if (differ.empty()) return "";
        return std::string("the host ") + (games[0].verdict ? "starts" : "refuses") + "," + differ;
    }
    return "a game still waits";
}

// TWO takes the other team and chooses start in one frame, read by the host in its last frame
// before its notice: the host's broadcasts and its own reports fall before and after the round's
// last report as the host's frames and the links' delays give them. The three-game round has a
// fourth game leave the slot the host levels the teams with, so that the host's tables and its
// broadcasts show the teams levelled at some times and not at others; the reverse has four games,
// no slot to level with, and TWO leaving a side that was level. Every game decides as the host.
TEST_F(LobbyTest, EveryGameOfARoundDecidesWhetherItsMatchBeginsAsTheHostDoes) {
    const RoundCase cases[] = {
        {"TWO joins side B as a fourth game leaves", 4, "ABAB", 3, 'B'},
        {"TWO leaves a level side", 4, "ABAB", -1, 'B'},
    };
    for (const RoundCase& c : cases) {
        int failures = 0;
        std::string first;
        // Before and after the leaver's notice, the host's status period, a host at 4 and 8 frames
        // a second.
        for (int changeAt = 8; changeAt <= 16; changeAt += 2)
            for (int hostPhase = 0; hostPhase < 5; ++hostPhase)
                for (int hostEvery : {4, 7}) {
                    const int twoDelay = changeAt % 4 == 0 ? 3 : 0;
                    const std::string why = PlayOneRound(c, changeAt, hostPhase, hostEvery, twoDelay);
                    if (why.empty()) continue;
                    if (!failures++)
                        first = why + " (TWO starts at " + std::to_string(changeAt) + ", host phase " +
                                std::to_string(hostPhase) + ", a host frame every " + std::to_string(hostEvery) +
                                ", TWO's delay " + std::to_string(twoDelay) + ")";
                }
        EXPECT_EQ(failures, 0) << c.what << ": " << first;
    }
}

TEST_F(LobbyTest, EveryStartEndsInOneMatchOfEveryGamePresent) {
    const unsigned seed = TestSeed();
    const char* runsGiven = getenv("ZAU_TEST_RUNS");
    const int runs = runsGiven && *runsGiven ? atoi(runsGiven) : 400;
    ResetNetDropLog();
    for (int run = 0; run < runs; ++run) {
        const std::string failure = PlayStart(seed + (unsigned)run);
        ASSERT_EQ(failure, "") << "run " << run << ": ZAU_TEST_SEED=" << seed + (unsigned)run << " plays it first";
    }
}

}  // namespace
