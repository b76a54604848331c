target_sources(marrowcleft_core PRIVATE
  wave/WaveLayout.cpp
  wave/Document.cpp
  wave/SpanCopy.cpp
  wave/InPlaceJournal.cpp
  wave/InPlaceChange.cpp
  wave/WriterInput.cpp)
# The in-place journal's checksum.
target_link_libraries(marrowcleft_core PUBLIC xxhash)
