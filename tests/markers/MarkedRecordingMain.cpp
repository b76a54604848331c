// Writes the recording with three markers (tests/markers/MarkedRecording.h).
//   marked_recording OUTPUT.wav
#include <cstdio>

#include "tests/markers/MarkedRecording.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.wav\n", argv[0]);
        return 2;
    }
    if (!MarkedRecording().WriteTo(argv[1])) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
