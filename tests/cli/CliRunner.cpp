#include "tests/cli/CliRunner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "tests/support/RiffBuilder.h"

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A program started with its output going to files of its own.
struct Started {
    pid_t child = -1;
    std::string outPath, errPath;
};

// Starts args[0] with the rest as its arguments, in `workingFolder` when not empty. With
// `input`, that is its standard input.
Started Start(const std::vector<std::string>& args, const std::string& workingFolder,
              const TempDir& capture, const std::string* input = nullptr) {
    Started started{-1, capture.File("out"), capture.File("err")};
    const std::string inPath = capture.File("in");
    if (input) WriteFileBytes(inPath, std::vector<uint8_t>(input->begin(), input->end()));
    started.child = fork();
    if (started.child == 0) {
        if (input && !freopen(inPath.c_str(), "r", stdin)) _exit(127);
        if (!workingFolder.empty() && chdir(workingFolder.c_str()) != 0) _exit(127);
        if (!freopen(started.outPath.c_str(), "w", stdout) ||
            !freopen(started.errPath.c_str(), "w", stderr))
            _exit(127);
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return started;
}

// Waits for a started program and takes what it printed; *signal receives the signal that
// ended it, 0 when it exited.
CliRun Finish(const Started& started, int* signal) {
    CliRun run;
    int status = 0;
    *signal = 0;
    if (started.child > 0 && waitpid(started.child, &status, 0) == started.child) {
        if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) *signal = WTERMSIG(status);
    }
    run.out = ReadText(started.outPath);
    run.err = ReadText(started.errPath);
    return run;
}

CliRun Run(const std::vector<std::string>& args, const std::string& workingFolder, int* signal,
           const std::string* input = nullptr) {
    TempDir capture;
    return Finish(Start(args, workingFolder, capture, input), signal);
}

}  // namespace

CliRun RunCli(const std::vector<std::string>& args, const std::string& workingFolder) {
    std::vector<std::string> words{MARROWCLEFT_CLI};
    words.insert(words.end(), args.begin(), args.end());
    int signal = 0;
    return Run(words, workingFolder, &signal);
}

CliRun RunCliWithInput(const std::vector<std::string>& args, const std::string& workingFolder,
                       const std::string& input) {
    std::vector<std::string> words{MARROWCLEFT_CLI};
    words.insert(words.end(), args.begin(), args.end());
    int signal = 0;
    return Run(words, workingFolder, &signal, &input);
}

CliRun RunCliUnder(const std::vector<std::string>& wrapper, const std::vector<std::string>& args,
                   const std::string& workingFolder) {
    std::vector<std::string> words = wrapper;
    words.push_back(MARROWCLEFT_CLI);
    words.insert(words.end(), args.begin(), args.end());
    int signal = 0;
    return Run(words, workingFolder, &signal);
}

bool RunCliKilledAt(const std::vector<std::string>& args, const std::string& call, int nth,
                    const std::string& workingFolder, CliRun* run, int signal) {
    std::vector<std::string> words{"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + call,
                                   "-e", "inject=" + call + ":signal=" + std::to_string(signal) +
                                             ":when=" + std::to_string(nth),
                                   MARROWCLEFT_CLI};
    words.insert(words.end(), args.begin(), args.end());
    int ended = 0;
    *run = Run(words, workingFolder, &ended);
    // strace passes the child's death on as its own death, or as its exit status 128 + signal.
    return ended == signal || run->exitCode == 128 + signal;
}

CliRun RunCliFailingAt(const std::vector<std::string>& args, const std::string& call, int nth,
                       const std::string& error, const std::string& workingFolder) {
    std::vector<std::string> words{"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + call,
                                   "-e", "inject=" + call + ":error=" + error + ":when=" +
                                             std::to_string(nth),
                                   MARROWCLEFT_CLI};
    words.insert(words.end(), args.begin(), args.end());
    int ended = 0;
    return Run(words, workingFolder, &ended);
}

CliRun RunCliHeldAt(const std::vector<std::string>& args, const std::string& call,
                    const std::string& workingFolder, const std::function<bool()>& reached,
                    const std::function<void()>& meanwhile) {
    std::vector<std::string> words{"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + call,
                                   "-e", "inject=" + call + ":delay_enter=2000000:when=1",
                                   MARROWCLEFT_CLI};
    words.insert(words.end(), args.begin(), args.end());
    TempDir capture;
    const Started started = Start(words, workingFolder, capture);
    for (int waited = 0; waited < 1000 && !reached(); ++waited) usleep(10000);
    meanwhile();
    int signal = 0;
    return Finish(started, &signal);
}
