// marrowcleft-cli: info, split, join, verify and repair of wave files from a shell, with the
// same byte-exact rules as the window. This file only reads the command line and hands each
// command its options.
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
}

void AddSplit(CLI::App& app, SplitOptions& o) {
    CLI::App* split = app.add_subcommand("split", "Divide a wave file into parts");
    split->add_option("FILE", o.file, "Wave file to divide")->type_name("")->required();
    split->add_option("--at", o.at, "Points, comma-separated; may be repeated")
        ->type_name("POINTS")->expected(1)->take_all()->allow_extra_args(false);
    split->add_option("--every", o.every, "Parts of this length (the last may be shorter)")
        ->type_name("LENGTH");
    split->add_flag("--cues", o.cues, "Divide at the cue points of the file");
    split->add_option("-o", o.outputFolder, "Folder of the parts (default: the file's)")
        ->type_name("DIR");
    split->add_option("--name", o.nameTemplate,
                      "Part names from {stem} {n} {label} {start};\n"
                      "default {stem}-{n}.wav")
        ->type_name("TEMPLATE");
    split->add_option("--keep", o.keep, "Write only these parts, 1-based: 1,3")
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
    split->add_flag("--json", o.json, "Print the summary as JSON");
    split->add_flag("--quiet", o.quiet, "No progress and no text summary");
    split->footer(
        "POINTS and LENGTH: 123456f (a frame), 83.5, 1:23.456 or 1:02:03.25 (a time,\n"
        "taken down to the frame at or before it).\n");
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
}

void AddVerify(CLI::App& app, VerifyOptions& o) {
    CLI::App* verify =
        app.add_subcommand("verify", "Check that parts hold exactly the source's samples");
    verify->add_option("SOURCE", o.source, "The undivided wave file")->type_name("")->required();
    verify->add_option("PART", o.parts, "Its parts, in order")->type_name("")->required();
}

void AddRepair(CLI::App& app, RepairOptions& o) {
    CLI::App* repair =
        app.add_subcommand("repair", "Fix the sizes of a file a recorder left unfinished");
    repair->add_option("FILE", o.file, "Wave file to repair")->type_name("")->required();
    repair->add_option("-o", o.output, "The repaired copy")->type_name("OUTPUT");
    repair->add_flag("--in-place", o.inPlace, "Repair FILE itself");
    repair->add_flag("--force", o.force, "Replace OUTPUT if it exists");
}

int RunCommand(CLI::App& app, InfoOptions& info, SplitOptions& split, JoinOptions& join,
               VerifyOptions& verify, RepairOptions& repair) {
    if (app.got_subcommand("info")) return RunInfo(info);
    if (app.got_subcommand("split")) return RunSplit(split);
    if (app.got_subcommand("join")) return RunJoin(join);
    if (app.got_subcommand("verify")) return RunVerify(verify);
    return RunRepair(repair);
}

}  // namespace

int main(int argc, char** argv) {
    InstallInterruptHandlers();
    CLI::App app("Divide, join, check and repair uncompressed wave files without converting\n"
                 "a sample.",
                 "marrowcleft-cli");
    app.set_version_flag("--version", "marrowcleft-cli " MARROWCLEFT_VERSION);
    app.require_subcommand(0, 1);
    app.get_formatter()->column_width(22);
    InfoOptions info;
    SplitOptions split;
    JoinOptions join;
    VerifyOptions verify;
    RepairOptions repair;
    AddInfo(app, info);
    AddSplit(app, split);
    AddJoin(app, join);
    AddVerify(app, verify);
    AddRepair(app, repair);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {  // --help, --version
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return Fail(kExitUsage, std::string(e.what()) + " (see --help)");
    }
    if (app.get_subcommands().empty())
        return Fail(kExitUsage, "name a command: info, split, join, verify or repair (see --help)");
    const int exitCode = RunCommand(app, info, split, join, verify, repair);
    // A signal that came during a write ends the program by it, now that the write is over.
    EndIfInterrupted();
    return exitCode;
}
