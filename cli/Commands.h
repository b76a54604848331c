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

// Where the points of a split or a listing come from; any of them may be combined.
struct PointOptions {
    std::vector<std::string> at;  // one entry per --at, each a comma-separated list
    std::string every;            // empty: not given
    bool cues = false;
    bool silence = false;
    std::string silenceBelow;     // empty: -50 dBFS
    std::string silenceMin;       // empty: 0.5 seconds
    std::string pointsFrom;       // empty: none; "-": standard input
    std::string pointsFormat;     // empty: auto
};

struct SplitOptions {
    std::vector<std::string> files;
    PointOptions points;
    bool dropSilence = false;     // leave out the parts that are wholly quiet
    bool dryRun = false;          // say what would be written, write nothing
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

struct PointsOptions {
    std::string file;
    PointOptions points;
    std::string format;  // empty: text
};

struct VerifyOptions {
    std::string source;
    std::vector<std::string> parts;
    std::string firstFrame;  // empty: the parts start at frame 0 and end where the source does
    std::string report;      // empty: none; else the JSON summary of the split that wrote them
};

struct RepairOptions {
    std::string file;
    std::string output;  // empty with --in-place
    bool inPlace = false;
    bool force = false;
};

struct ChannelsOptions {
    std::string file;
    std::string take;          // empty: every channel, each into a file of its own
    std::string outputFolder;  // empty: the file's folder
    std::string nameTemplate;  // empty: "{stem}-{track}.wav"
    bool force = false;
    bool noVerify = false;
    bool json = false;
    bool quiet = false;
};

struct InterleaveOptions {
    std::vector<std::string> files;
    std::string output;
    bool force = false;
    bool noVerify = false;
    bool json = false;
    bool quiet = false;
};

int RunInfo(const InfoOptions& options);
int RunSplit(const SplitOptions& options);
int RunPoints(const PointsOptions& options);
int RunJoin(const JoinOptions& options);
int RunVerify(const VerifyOptions& options);
int RunRepair(const RepairOptions& options);
int RunChannels(const ChannelsOptions& options);
int RunInterleave(const InterleaveOptions& options);
