# The metadata fix-ups of split and join outputs, and the iXML track lists of the channel
# writers, over chunk bodies built in the tests.
marrowcleft_core_test(meta_tests
  meta/MetaFixupsTest.cpp
  meta/MarkerFixupTest.cpp
  meta/ChunkFixupTest.cpp
  wave/FixupPreviewTest.cpp
  meta/IxmlTracksTest.cpp
  support/MetaChunks.cpp)
