find_package(CLI11 CONFIG REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(XXHASH REQUIRED IMPORTED_TARGET libxxhash)
pkg_check_modules(MD REQUIRED IMPORTED_TARGET libmd)
find_package(pugixml REQUIRED)

# marrowcleft_cli: the commands, apart from main() so that tests reach the units.
add_library(marrowcleft_cli STATIC
  cli/Errors.cpp
  cli/Printable.cpp
  cli/SplitParts.cpp
  cli/Formats.cpp
  cli/FormatDifference.cpp
  cli/Inputs.cpp
  cli/OpenFaults.cpp
  cli/JournalNotes.cpp
  cli/OutputChecks.cpp
  cli/FixupText.cpp
  cli/Progress.cpp
  cli/DataStream.cpp
  cli/DataHash.cpp
  cli/InfoMetadata.cpp
  cli/InfoCommand.cpp
  cli/SplitReport.cpp
  cli/VerifyCommand.cpp
  cli/PointRequest.cpp
  cli/PointTexts.cpp
  cli/PointSources.cpp
  cli/PointsCommand.cpp
  cli/SplitCommand.cpp
  cli/JoinCommand.cpp
  cli/RepairCommand.cpp
  cli/ChannelTakes.cpp
  cli/ChannelNames.cpp
  cli/ChannelInputs.cpp
  cli/ChannelSummary.cpp
  cli/ChannelWrites.cpp
  cli/ChannelsCommand.cpp
  cli/InterleaveCommand.cpp
  cli/Summary.cpp
  cli/WriteCauses.cpp
  cli/Writes.cpp)
target_link_libraries(marrowcleft_cli PUBLIC marrowcleft_core nlohmann_json::nlohmann_json
  PkgConfig::XXHASH PkgConfig::MD pugixml::pugixml)

add_executable(marrowcleft-cli cli/Main.cpp)
target_link_libraries(marrowcleft-cli PRIVATE marrowcleft_cli CLI11::CLI11)
marrowcleft_ship_program(marrowcleft-cli)
