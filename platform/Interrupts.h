#pragma once
// What SIGINT, SIGTERM and SIGHUP do, as git's tempfile does: the temporary names of the run
// that nothing has committed yet are removed (unlink only, from the handler) and the process
// ends by the signal (status 128 + n). While a run is under way (a journal of it is open), the
// end waits for the run: its stoppable work (copying and reading back outputs before the
// commit) fails with EINTR at its next read or write, the run undoes or finishes as recovery
// would, and the caller then ends by the signal with EndIfInterrupted(). A second signal ends
// at once.
#include <string>

// Installs the handlers, once per process, before any run; a signal the process was started
// to ignore stays ignored. Main thread.
void InstallInterruptHandlers();
// Ends the process by the signal that came during a run, as its default action does; returns
// when none came. Call it once the run is over.
void EndIfInterrupted();
// 1 when a signal came and this thread is in stoppable work: its reads and writes now fail.
bool StopRequested();

// A temporary name the handler removes when a signal ends the process, until Disarm().
class ArmedTemporary {
public:
    ArmedTemporary() = default;
    ~ArmedTemporary() { Disarm(); }
    ArmedTemporary(const ArmedTemporary&) = delete;
    ArmedTemporary& operator=(const ArmedTemporary&) = delete;
    void Arm(const std::string& path);
    void Disarm();

private:
    struct Slot* slot_ = nullptr;
};

// The life of a run: while one exists, a first signal lets the run end by itself.
class RunInProgress {
public:
    RunInProgress();
    ~RunInProgress();
    RunInProgress(const RunInProgress&) = delete;
    RunInProgress& operator=(const RunInProgress&) = delete;
};

// Work a signal may stop on this thread: everything before a run's commit that only writes its
// temporary outputs or reads them back.
class StoppableWork {
public:
    StoppableWork();
    ~StoppableWork();
    StoppableWork(const StoppableWork&) = delete;
    StoppableWork& operator=(const StoppableWork&) = delete;
};
