# The split and join writers: byte layout, progress, options, refusals, full disks, crashes.
marrowcleft_core_test(writer_tests
  divide/SplitWriterTest.cpp
  join/JoinWriterTest.cpp
  write/MemoryBoundTest.cpp
  write/RecoveryTest.cpp
  write/JournalFormatTest.cpp
  write/SampleHashTest.cpp
  write/CloneWritersTest.cpp
  write/ReservedNamesTest.cpp
  write/PlannerTest.cpp
  write/WriterTestSupport.cpp)

# Files past 4 GiB, sparse, and the batch entry points.
marrowcleft_core_test(large_writer_tests
  write/BatchWriteTest.cpp
  write/InPlaceMetaTest.cpp
  support/MetaChunks.cpp
  write/LargeFileTest.cpp
  write/LargeWave.cpp
  write/WriterTestSupport.cpp)

# The channel writers, with libsndfile as the second reader of every output.
marrowcleft_core_test(channel_writer_tests
  write/ChannelWriteTest.cpp
  write/ChannelPlansTest.cpp
  write/WriterTestSupport.cpp
  support/MetaChunks.cpp)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
target_link_libraries(channel_writer_tests PRIVATE PkgConfig::SNDFILE PkgConfig::MD)

# A writer in a process of its own, for the crash tests.
add_executable(writer_cli write/WriterCli.cpp)
target_link_libraries(writer_cli PRIVATE marrowcleft_core)

marrowcleft_core_test(writer_crash_tests
  write/CrashSafetyTest.cpp
  write/KilledRun.cpp
  write/LargeCrashTest.cpp
  write/LargeWave.cpp
  write/WriterTestSupport.cpp)
target_compile_definitions(writer_crash_tests PRIVATE WRITER_CLI="$<TARGET_FILE:writer_cli>")
add_dependencies(writer_crash_tests writer_cli)
