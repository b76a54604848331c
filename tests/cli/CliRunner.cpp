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

// Runs args[0] with the rest as its arguments, its output kept; *signal receives the signal
// that ended it, 0 when it exited.
CliRun Run(const std::vector<std::string>& args, const std::string& workingFolder, int* signal) {
    TempDir capture;
    const std::string outPath = capture.File("out"), errPath = capture.File("err");
    const pid_t child = fork();
    if (child == 0) {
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
