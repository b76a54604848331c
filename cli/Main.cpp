// marrowcleft-cli: info, split, points, join, verify, repair, channels and interleave of wave
// files from a shell, with the same byte-exact rules as the window. This file only reads the
// command line and hands each command its options.
#include <CLI/CLI.hpp>

#include "cli/Commands.h"
#include "cli/Errors.h"
#include "platform/Interrupts.h"

namespace {

void AddInfo(CLI::App& app, InfoOptions& o) {
    CLI::App* info = app.add_subcommand("info", "Show the layout of wave files");
    info->add_option("FILE", o.files, "Wave files")->type_name("")->required();
    info->add_flag("--json", o.json, "One JSON object per file, one a line");
    info->add_flag("--md5", o.md5, "Add the MD5 of the data chunk's bytes");
    info->footer("Examples:\n"
                 "  info take.wav\n"
                 "  info --json --md5 take*.wav\n");
}

// The options that say where the points come from; split and points share them.
void AddPointOptions(CLI::App* command, PointOptions& o) {
    command->add_option("--at", o.at, "Points, comma-separated; may be repeated:\n--at 4:12.5,11:03")
        ->type_name("POINTS")->expected(1)->take_all()->allow_extra_args(false);
    command->add_option("--every", o.every,
                        "Parts of this length (the last may be shorter):\n--every 10:00")
        ->type_name("LENGTH");
    command->add_flag("--cues", o.cues, "At the cue points of the file itself: --cues");
    command->add_flag("--silence", o.silence,
                      "In the middle of each silence: --silence; a silence\n"
                      "that starts or ends the file gives no point");
    command->add_option("--silence-below", o.silenceBelow,
                        "Quiet means every channel at or below this level\n"
                        "(default -50): --silence-below -60dB")
        ->type_name("DB");
    command->add_option("--silence-min", o.silenceMin,
                        "A silence lasts at least this long (default 0.5):\n--silence-min 2.5")
        ->type_name("SECONDS");
    command->add_option("--points-from", o.pointsFrom,
                        "Points from a cue sheet, label file or list ('-':\n"
                        "standard input): --points-from album.cue")
        ->type_name("FILE");
    command->add_option("--points-format", o.pointsFormat,
                        "What --points-from holds: auto (default), cue,\n"
                        "labels, text or cdtext: --points-format labels")
        ->type_name("FORMAT");
}

void AddSplit(CLI::App& app, SplitOptions& o) {
    CLI::App* split = app.add_subcommand("split", "Divide wave files into parts");
    split->add_option("FILE", o.files, "Wave files to divide, each on its own")
        ->type_name("")->required();
    AddPointOptions(split, o.points);
    split->add_flag("--drop-silence", o.dropSilence,
                    "Write only the parts that are not wholly quiet\n"
                    "(quiet as --silence-below says): --drop-silence");
    split->add_option("-o", o.outputFolder, "Folder of the parts (default: the file's): -o songs")
        ->type_name("DIR");
    split->add_option("--name", o.nameTemplate,
                      "Part names from {stem} {n} {label} {start} {time}\n"
                      "(default {stem}-{n}.wav): --name '{n} {label}.wav'")
        ->type_name("TEMPLATE");
    split->add_option("--keep", o.keep, "Write only these parts, 1-based: --keep 1,3")
        ->type_name("PARTS");
    split->add_flag("--in-place", o.inPlace, "Leave part 1 in FILE itself, cut to its length");
    split->add_flag("--align", o.align,
                    "A JUNK chunk before each part's samples, so that on a\n"
                    "copy-on-write filesystem they share the file's blocks");
    split->add_flag("--force", o.force, "Replace parts that exist");
    split->add_flag("--no-verify", o.noVerify, "Do not reread and compare the parts");
    split->add_flag("--verbatim", o.verbatim,
                    "Copy every chunk byte for byte: timecode, sample count,\n"
                    "checksum, cue points and loops as the source has them");
    split->add_flag("--dry-run", o.dryRun,
                    "Say which parts would be written, and write nothing");
    split->add_flag("--json", o.json, "Print the summary as JSON, one object per file");
    split->add_flag("--quiet", o.quiet, "No progress and no text summary");
    split->footer(
        "POINTS and LENGTH: 123456f (a frame), 83.5, 1:23.456 or 1:02:03.25 (a time,\n"
        "taken down to the frame at or before it). Points from several options are\n"
        "merged. {label} is the label of the part (a cue sheet's TITLE, a label, a cue\n"
        "point's text), or {n} when it has none; repeated labels are numbered (Intro,\n"
        "Intro-2). {time} is the part's start as H-MM-SS.mmm.\n"
        "\n"
        "Examples:\n"
        "  split take.wav --silence --silence-below -55 --silence-min 1 -o songs\n"
        "  split album.wav --points-from album.cue --name '{n} {label}.wav'\n"
        "  split take.wav --cues --drop-silence --dry-run --json\n"
        "  split a.wav b.wav --every 10:00 --keep 1,2 --in-place --align --verbatim\n");
}

void AddPoints(CLI::App& app, PointsOptions& o) {
    CLI::App* points = app.add_subcommand(
        "points", "Show the points and labels a split would use");
    points->add_option("FILE", o.file, "Wave file")->type_name("")->required();
    AddPointOptions(points, o.points);
    points->add_option("--format", o.format,
                       "text (default), json, cue, labels or cdtext; each\n"
                       "reads back with --points-from: --format cue")
        ->type_name("FORMAT");
    points->footer(
        "Examples:\n"
        "  points take.wav --silence --format labels > take.txt\n"
        "  points take.wav --points-from take.txt --every 5:00 --format json\n");
}

void AddJoin(CLI::App& app, JoinOptions& o) {
    CLI::App* join = app.add_subcommand("join", "Join wave files of one format into one");
    join->add_option("FILE", o.files, "Wave files, in order (two or more)")
        ->type_name("")->required()->expected(2, -1);
    join->add_option("-o", o.output, "The joined file")->type_name("OUTPUT");
    join->add_flag("--in-place", o.inPlace, "Append the other files to the first one itself");
    join->add_flag("--force", o.force, "Replace OUTPUT if it exists");
    join->add_flag("--no-verify", o.noVerify, "Do not reread and compare the result");
    join->add_flag("--verbatim", o.verbatim,
                   "Copy the first file's chunks byte for byte: no new sample\n"
                   "count, checksum or cue points");
    join->add_flag("--json", o.json, "Print the summary as JSON");
    join->add_flag("--quiet", o.quiet, "No progress and no text summary");
    join->footer("Examples:\n"
                 "  join seg1.wav seg2.wav seg3.wav -o whole.wav --json\n"
                 "  join seg1.wav seg2.wav --in-place --verbatim --no-verify --quiet\n"
                 "  join a.wav b.wav -o a+b.wav --force\n");
}

void AddVerify(CLI::App& app, VerifyOptions& o) {
    CLI::App* verify =
        app.add_subcommand("verify", "Check that parts hold exactly the source's samples");
    verify->add_option("SOURCE", o.source, "The undivided wave file")->type_name("")->required();
    verify->add_option("PART", o.parts, "Its parts, in order")->type_name("")->required();
    verify->add_option("--first-frame", o.firstFrame,
                       "The parts, end to end, start at this frame of SOURCE\n"
                       "(they may end before it does): --first-frame 441000")
        ->type_name("N");
    verify->add_option("--report", o.report,
                       "Where each part starts, from split --json's summary:\n"
                       "--report split.json")
        ->type_name("FILE");
    verify->footer("Examples:\n"
                   "  verify take.wav songs/take-0?.wav\n"
                   "  split take.wav --at 4:00,8:00 --keep 2,3 --json > split.json\n"
                   "  verify take.wav take-02.wav take-03.wav --report split.json\n"
                   "  verify take.wav take-02.wav take-03.wav --first-frame 11520000\n");
}

void AddRepair(CLI::App& app, RepairOptions& o) {
    CLI::App* repair =
        app.add_subcommand("repair", "Fix the sizes of a file a recorder left unfinished");
    repair->add_option("FILE", o.file, "Wave file to repair")->type_name("")->required();
    repair->add_option("-o", o.output, "The repaired copy")->type_name("OUTPUT");
    repair->add_flag("--in-place", o.inPlace, "Repair FILE itself");
    repair->add_flag("--force", o.force, "Replace OUTPUT if it exists");
    repair->footer("Examples:\n"
                   "  repair take7.wav -o take7-mended.wav --force\n"
                   "  repair take7.wav --in-place\n");
}

void AddChannels(CLI::App& app, ChannelsOptions& o) {
    CLI::App* channels = app.add_subcommand(
        "channels", "Write channels of a wave file into files of their own");
    channels->add_option("FILE", o.file, "Wave file")->type_name("")->required();
    channels->add_option("--take", o.take,
                         "These channels, each into a file (default all):\n"
                         "--take 1,3-4 or --take L,R; 1+2: one file of both")
        ->type_name("LIST");
    channels->add_option("-o", o.outputFolder,
                         "Folder of the files (default: the file's): -o mono")
        ->type_name("DIR");
    channels->add_option("--name", o.nameTemplate,
                         "File names from {stem} {channel} {track}\n"
                         "(default {stem}-{track}.wav): --name '{track}.wav'")
        ->type_name("TEMPLATE");
    channels->add_flag("--force", o.force, "Replace files that exist");
    channels->add_flag("--no-verify", o.noVerify, "Do not reread and compare the files");
    channels->add_flag("--json", o.json, "Print the summary as JSON");
    channels->add_flag("--quiet", o.quiet, "No progress and no text summary");
    channels->footer(
        "Each file holds its channels' samples byte for byte, with FILE's header: fmt\n"
        "set for its channels (an extensible mask keeps the speakers it still says in\n"
        "order), iXML's track list cut to its tracks, and bext (timecode), cue points\n"
        "and every other chunk as they are. Channels are numbered from 1; speakers\n"
        "are FL FR FC LFE BL BR FLC FRC BC SL SR TC TFL TFC TFR TBL TBC TBR, or L R C.\n"
        "{track} is the channel's iXML track name, else its speaker, else its number.\n"
        "\n"
        "Examples:\n"
        "  channels take.wav -o mono\n"
        "  channels take.wav --take 1,3-4 --name '{stem}_{channel}.wav'\n"
        "  channels mix.wav --take L+R,C,LFE --json\n");
}

void AddInterleave(CLI::App& app, InterleaveOptions& o) {
    CLI::App* interleave = app.add_subcommand(
        "interleave", "Put the channels of wave files of one format into one");
    interleave->add_option("FILE", o.files, "Wave files, in the order of their channels")
        ->type_name("")->required();
    interleave->add_option("-o", o.output, "The interleaved file")->type_name("OUTPUT")
        ->required();
    interleave->add_flag("--force", o.force, "Replace OUTPUT if it exists");
    interleave->add_flag("--no-verify", o.noVerify, "Do not reread and compare the result");
    interleave->add_flag("--json", o.json, "Print the summary as JSON");
    interleave->add_flag("--quiet", o.quiet, "No progress and no text summary");
    interleave->footer(
        "The files must have one sample format, rate and length. OUTPUT has the first\n"
        "file's header with fmt set for all the channels (an extensible mask when each\n"
        "file's channels feed distinct speakers in rising order, else none) and its iXML\n"
        "track list made of each file's tracks (or its name), bext and every other chunk\n"
        "as the first file has them.\n"
        "\n"
        "Examples:\n"
        "  interleave take-Boom.wav take-Lav.wav -o take.wav\n"
        "  interleave L.wav R.wav C.wav LFE.wav -o mix.wav --force --json\n");
}

// Every command's options, filled by the parse.
struct CommandOptions {
    InfoOptions info;
    SplitOptions split;
    PointsOptions points;
    JoinOptions join;
    VerifyOptions verify;
    RepairOptions repair;
    ChannelsOptions channels;
    InterleaveOptions interleave;
};

void AddCommands(CLI::App& app, CommandOptions& o) {
    AddInfo(app, o.info);
    AddSplit(app, o.split);
    AddPoints(app, o.points);
    AddJoin(app, o.join);
    AddVerify(app, o.verify);
    AddRepair(app, o.repair);
    AddChannels(app, o.channels);
    AddInterleave(app, o.interleave);
}

int RunCommand(const CLI::App& app, const CommandOptions& o) {
    if (app.got_subcommand("info")) return RunInfo(o.info);
    if (app.got_subcommand("split")) return RunSplit(o.split);
    if (app.got_subcommand("points")) return RunPoints(o.points);
    if (app.got_subcommand("join")) return RunJoin(o.join);
    if (app.got_subcommand("verify")) return RunVerify(o.verify);
    if (app.got_subcommand("channels")) return RunChannels(o.channels);
    if (app.got_subcommand("interleave")) return RunInterleave(o.interleave);
    return RunRepair(o.repair);
}

}  // namespace

int main(int argc, char** argv) {
    InstallInterruptHandlers();
    CLI::App app("Divide, join, check and repair uncompressed wave files, and take their\n"
                 "channels apart and back together, without converting a sample.",
                 "marrowcleft-cli");
    app.set_version_flag("--version", "marrowcleft-cli " MARROWCLEFT_VERSION);
    app.require_subcommand(0, 1);
    app.get_formatter()->column_width(22);
    CommandOptions options;
    AddCommands(app, options);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {  // --help, --version
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return Fail(kExitUsage, std::string(e.what()) + " (see --help)");
    }
    if (app.get_subcommands().empty())
        return Fail(kExitUsage,
                    "name a command: info, split, points, join, verify, repair, channels or "
                    "interleave (see --help)");
    const int exitCode = RunCommand(app, options);
    // A signal that came during a write ends the program by it, now that the write is over.
    EndIfInterrupted();
    return exitCode;
}
