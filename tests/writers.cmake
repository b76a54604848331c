# The split and join writers: byte layout, progress, options, refusals, full disks, crashes.
marrowcleft_core_test(writer_tests
  divide/SplitWriterTest.cpp
  join/JoinWriterTest.cpp
  writers/MemoryBoundTest.cpp
  writers/RecoveryTest.cpp
  writers/SampleHashTest.cpp
  writers/CloneWritersTest.cpp
  writers/WriterTestSupport.cpp)

# Files past 4 GiB, sparse, and the batch entry points.
marrowcleft_core_test(large_writer_tests
  writers/BatchWriteTest.cpp
  writers/InPlaceMetaTest.cpp
  support/MetaChunks.cpp
  writers/LargeFileTest.cpp
  writers/LargeWave.cpp
  writers/WriterTestSupport.cpp)

# The channel writers, with libsndfile as the second reader of every output.
marrowcleft_core_test(channel_writer_tests
  writers/ChannelWriteTest.cpp
  writers/ChannelPlansTest.cpp
  writers/WriterTestSupport.cpp
  support/MetaChunks.cpp)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
target_link_libraries(channel_writer_tests PRIVATE PkgConfig::SNDFILE PkgConfig::MD)

# A writer in a process of its own, for the crash tests.
add_executable(writer_cli writers/WriterCli.cpp)
target_link_libraries(writer_cli PRIVATE marrowcleft_core)

marrowcleft_core_test(writer_crash_tests
  writers/CrashSafetyTest.cpp
  writers/KilledRun.cpp
  writers/LargeCrashTest.cpp
  writers/LargeWave.cpp
  writers/WriterTestSupport.cpp)
target_compile_definitions(writer_crash_tests PRIVATE WRITER_CLI="$<TARGET_FILE:writer_cli>")
add_dependencies(writer_crash_tests writer_cli)
