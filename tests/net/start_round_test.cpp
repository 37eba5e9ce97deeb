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
        l.m_mode = 4;  // All Survival: no start fails on the teams or the count
        l.m_fighters = kLobbySlots;
        l.m_ownState = kStateMainMenu;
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
                    if (!l.CheckBattleStart()) {
                        BackToMenu(g, tick);
                    } else {
                        NoteRoundNotice(g);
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
                // A fighter's game gone ends the match once a list shows its slot free, as the
                // match's own watch of the lists does.
                bool gone = false;
                for (int s = 0; s < kLobbySlots; ++s) gone = gone || (l.m_roundPlayers[s] && l.m_slotListsShowingFree[s] != g.freeLists[s]);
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
            out << " lists " << l.m_listsSinceArrival << " failed " << l.m_failedRounds;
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
