#include "tests/write/KilledRun.h"

#include <sys/wait.h>
#include <unistd.h>

bool RunKilledAt(const std::vector<std::string>& command, const char* call, int n,
                 int* exitCode) {
    std::vector<std::string> words;
    if (call)
        words = {"strace", "-f", "-qq", "-o", "/dev/null", std::string("-etrace=") + call,
                 std::string("-einject=") + call + ":signal=SIGKILL:when=" + std::to_string(n)};
    words.insert(words.end(), command.begin(), command.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 137);
}
