# The split and join writers: byte layout, progress, options, refusals, full disks, crashes.
marrowcleft_core_test(writer_tests
  divide/SplitWriterTest.cpp
  join/JoinWriterTest.cpp
  writers/WriterTestSupport.cpp)
