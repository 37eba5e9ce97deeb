// What a test starts ends with the test. A relay started as a hosting game starts it runs in a
// session of its own and is nobody's child, so neither the test's fixture nor ctest's time-out
// nor CI's end reaches it: left running, it listens on every interface and holds its port.
//
// Every program this process starts once KeepStartedProcesses() has run carries a mark in its
// environment, and so does everything that program starts in turn. A keeper process, outside
// this process's tree and session, ends every marked process as soon as this process has ended,
// however it ended: a failed assertion, a crash, a cut by a time-out. A test that starts nested
// test processes marks their programs with each test's mark.
#pragma once

// Marks what this process starts from now on and starts its keeper; once per process (later calls
// do nothing). False when no keeper could be started: the marked processes then end only through
// EndStartedProcesses.
bool KeepStartedProcesses();

// Kills every marked process that still runs and waits until none is left: their parents reap
// them, this process reaps none, so the children of its own objects stay theirs to wait for.
void EndStartedProcesses();

// For a test's scope: marks what the test starts and ends it all on every way out of the test.
class CStartedProcessGuard {
public:
    CStartedProcessGuard() { KeepStartedProcesses(); }
    ~CStartedProcessGuard() { EndStartedProcesses(); }
    CStartedProcessGuard(const CStartedProcessGuard&) = delete;
    CStartedProcessGuard& operator=(const CStartedProcessGuard&) = delete;
};
