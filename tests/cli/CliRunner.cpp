#include "tests/cli/CliRunner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>

#include "tests/support/RiffBuilder.h"

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs args[0] with the rest as its arguments, its output kept; *signal receives the signal
// that ended it, 0 when it exited. With `input`, that is its standard input.
CliRun Run(const std::vector<std::string>& args, const std::string& workingFolder, int* signal,
           const std::string* input = nullptr) {
    TempDir capture;
    const std::string outPath = capture.File("out"), errPath = capture.File("err");
    const std::string inPath = capture.File("in");
    if (input) WriteFileBytes(inPath, std::vector<uint8_t>(input->begin(), input->end()));
    const pid_t child = fork();
    if (child == 0) {
        if (input && !freopen(inPath.c_str(), "r", stdin)) _exit(127);
        if (!workingFolder.empty() && chdir(workingFolder.c_str()) != 0) _exit(127);
        if (!freopen(outPath.c_str(), "w", stdout) || !freopen(errPath.c_str(), "w", stderr))
            _exit(127);
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    CliRun run;
    int status = 0;
    *signal = 0;
    if (child > 0 && waitpid(child, &status, 0) == child) {
        if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) *signal = WTERMSIG(status);
    }
    run.out = ReadText(outPath);
    run.err = ReadText(errPath);
    return run;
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

bool RunCliKilledAt(const std::vector<std::string>& args, const std::string& call, int nth,
                    const std::string& workingFolder, CliRun* run) {
    std::vector<std::string> words{"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + call,
                                   "-e", "inject=" + call + ":signal=SIGKILL:when=" +
                                             std::to_string(nth),
                                   MARROWCLEFT_CLI};
    words.insert(words.end(), args.begin(), args.end());
    int signal = 0;
    *run = Run(words, workingFolder, &signal);
    // strace passes the child's death on as its own exit status 128 + signal.
    return signal == SIGKILL || run->exitCode == 128 + SIGKILL;
}
