# The command line: its parsing units, and the program driven as a user drives it.
marrowcleft_core_test(cli_unit_tests
  cli/SplitPartsTest.cpp
  cli/ProgressTest.cpp
  cli/ChannelTakesTest.cpp)
target_link_libraries(cli_unit_tests PRIVATE marrowcleft_cli)

marrowcleft_core_test(cli_program_tests
  cli/CliRunner.cpp
  cli/OtherReaders.cpp
  cli/CommandLineTest.cpp
  cli/RepairTest.cpp
  cli/SplitJoinTest.cpp
  cli/InfoTest.cpp
  cli/VerifyTest.cpp
  cli/MetadataTest.cpp
  cli/FacesTest.cpp
  cli/WhereToCutTest.cpp
  cli/JournalTrustTest.cpp
  cli/SignalTest.cpp
  cli/FailureMessageTest.cpp
  cli/ChannelsTest.cpp
  support/MetaChunks.cpp)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
target_link_libraries(cli_program_tests PRIVATE nlohmann_json::nlohmann_json PkgConfig::MD
  PkgConfig::SNDFILE)
target_compile_definitions(cli_program_tests PRIVATE MARROWCLEFT_CLI="$<TARGET_FILE:marrowcleft-cli>")
add_dependencies(cli_program_tests marrowcleft-cli)
