# The metadata fix-ups of split and join outputs, and the iXML track lists of the channel
# writers, over chunk bodies built in the tests.
marrowcleft_core_test(meta_tests
  meta/MetaFixupsTest.cpp
  meta/MarkerFixupTest.cpp
  meta/ChunkFixupTest.cpp
  write/FixupPreviewTest.cpp
  meta/IxmlTracksTest.cpp
  support/MetaChunks.cpp)
# The records are checked in the command line's words.
target_link_libraries(meta_tests PRIVATE marrowcleft_cli)
