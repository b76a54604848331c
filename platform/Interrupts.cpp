#include "platform/Interrupts.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>

// A slot of the list the handler walks. Slots are never freed, so that the handler never reads
// freed memory; a disarmed slot is reused for a path that fits it, found by its capacity, so that
// arming costs the same however many temporaries a batch holds.
struct Slot {
    std::atomic<int> armed{0};
    char* path = nullptr;
    size_t capacity = 0;
    Slot* next = nullptr;
};

namespace {

std::atomic<Slot*> slots{nullptr};
std::mutex slotsMutex;  // taken by Arm and Disarm only, never by the handler
std::multimap<size_t, Slot*> disarmedSlots;  // by capacity; under slotsMutex
volatile sig_atomic_t pendingSignal = 0;
std::atomic<int> runs{0};
thread_local int stoppableDepth = 0;

void RemoveArmed() {
    for (Slot* slot = slots.load(); slot; slot = slot->next)
        if (slot->armed.load()) unlink(slot->path);
}

void EndBy(int signal) {
    RemoveArmed();
    ::signal(signal, SIG_DFL);
    raise(signal);
}

void OnSignal(int signal) {
    const bool first = pendingSignal == 0;
    pendingSignal = signal;
    if (first && runs.load() > 0) return;
    EndBy(signal);
}

}  // namespace

void InstallInterruptHandlers() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = OnSignal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

void EndIfInterrupted() {
    if (pendingSignal != 0) EndBy(pendingSignal);
}

bool StopRequested() { return stoppableDepth > 0 && pendingSignal != 0; }

void ArmedTemporary::Arm(const std::string& path) {
    Disarm();
    std::lock_guard<std::mutex> lock(slotsMutex);
    Slot* slot = nullptr;
    if (auto fitting = disarmedSlots.upper_bound(path.size()); fitting != disarmedSlots.end()) {
        slot = fitting->second;
        disarmedSlots.erase(fitting);
    } else {
        slot = new Slot;
        slot->capacity = path.size() + 1;
        slot->path = new char[slot->capacity];
        slot->next = slots.load();
        slots.store(slot);
    }
    std::memcpy(slot->path, path.c_str(), path.size() + 1);
    slot->armed.store(1);
    slot_ = slot;
}

void ArmedTemporary::Disarm() {
    if (!slot_) return;
    std::lock_guard<std::mutex> lock(slotsMutex);
    slot_->armed.store(0);
    disarmedSlots.emplace(slot_->capacity, slot_);
    slot_ = nullptr;
}

RunInProgress::RunInProgress() { runs.fetch_add(1); }
RunInProgress::~RunInProgress() { runs.fetch_sub(1); }

StoppableWork::StoppableWork() { ++stoppableDepth; }
StoppableWork::~StoppableWork() { --stoppableDepth; }
