// Runs one writer in a process of its own, so that tests can kill it at any system call:
//   writer_cli split SOURCE OVERWRITE DIVIDE_FRAME FIRST DISCARD_FIRST SECOND DISCARD_SECOND
//   writer_cli join OUTPUT FIRST SECOND OVERWRITE
// The second part runs to the source's last whole frame. Exit 0 when the writer returned 1.
#include <cstdlib>
#include <string>

#include "join/JoinWriter.h"
#include "platform/Interrupts.h"
#include "tests/write/WriterTestSupport.h"
#include "wave/WaveInfo.h"
#include "write/InPlaceChange.h"

namespace {

int Split(char** args) {
    WaveInfo info;
    // The end frame comes from the source as it will be read: after any recovery.
    if (RecoverInterruptedWrite(args[0]).Blocks()) return 1;
    if (ReadWaveInfo(args[0], &info) != WaveReadResult::Read || !info.format.nBlockAlign)
        return 1;
    const uint32_t divide = static_cast<uint32_t>(std::strtoul(args[2], nullptr, 10));
    const uint32_t end = static_cast<uint32_t>(info.dataBytes / info.format.nBlockAlign);
    const int ok = SplitInTwo(nullptr, args[0], divide, end, args[3],
                              std::atoi(args[4]), args[5], std::atoi(args[6]), std::atoi(args[1]));
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    InstallInterruptHandlers();
    const std::string mode = argc > 1 ? argv[1] : "";
    int exitCode = 2;
    if (mode == "split" && argc == 9) exitCode = Split(argv + 2);
    if (mode == "join" && argc == 6)
        exitCode = JoinWave(nullptr, argv[2], argv[3], argv[4], std::atoi(argv[5])) ? 0 : 1;
    EndIfInterrupted();
    return exitCode;
}
