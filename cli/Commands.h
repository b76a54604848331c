#pragma once
// What each command was asked, as the command line gave it; the commands check the rest.
// Each Run function returns the process's exit code and prints its own messages.
#include <string>
#include <vector>

struct InfoOptions {
    std::vector<std::string> files;
    bool json = false;
    bool md5 = false;
};

struct SplitOptions {
    std::string file;
    std::vector<std::string> at;  // one entry per --at, each a comma-separated list
    std::string every;            // empty: not given
    bool cues = false;
    std::string outputFolder;     // empty: the source's folder
    std::string nameTemplate;     // empty: "{stem}-{n}.wav"
    std::string keep;             // empty: every part
    bool inPlace = false;
    bool align = false;           // a JUNK chunk in each part so that its samples can be cloned
    bool force = false;
    bool noVerify = false;
    bool verbatim = false;  // byte copies: no metadata fix-ups
    bool json = false;
    bool quiet = false;
};

struct JoinOptions {
    std::vector<std::string> files;
    std::string output;  // empty with --in-place
    bool inPlace = false;
    bool force = false;
    bool noVerify = false;
    bool verbatim = false;  // byte copies: no metadata fix-ups
    bool json = false;
    bool quiet = false;
};

struct VerifyOptions {
    std::string source;
    std::vector<std::string> parts;
};

struct RepairOptions {
    std::string file;
    std::string output;  // empty with --in-place
    bool inPlace = false;
    bool force = false;
};

int RunInfo(const InfoOptions& options);
int RunSplit(const SplitOptions& options);
int RunJoin(const JoinOptions& options);
int RunVerify(const VerifyOptions& options);
int RunRepair(const RepairOptions& options);
