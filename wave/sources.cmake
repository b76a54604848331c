target_sources(marrowcleft_core PRIVATE
  wave/WaveLayout.cpp
  wave/WaveInfo.cpp
  wave/Document.cpp
  wave/SpanCopy.cpp
  wave/SampleFormat.cpp
  wave/FormatLine.cpp
  wave/ChannelNames.cpp
  wave/DisplaySamples.cpp
  wave/PlayConversion.cpp
  wave/InPlaceJournal.cpp
  wave/JournalFormat.cpp
  wave/JournalFile.cpp
  wave/JournalNames.cpp
  wave/JournalBinding.cpp
  wave/JournaledRun.cpp
  wave/InPlaceChange.cpp
  wave/Recovery.cpp
  wave/WriterInput.cpp
  wave/OutputHeader.cpp
  wave/OutputPlan.cpp
  wave/MetaPlan.cpp
  wave/FixupPreview.cpp
  wave/CuePoints.cpp
  wave/BatchSplit.cpp
  wave/BatchJoin.cpp
  wave/BatchOutputs.cpp
  wave/BatchStaging.cpp
  wave/ChannelLayout.cpp
  wave/ChannelCopy.cpp
  wave/ChannelPlans.cpp
  wave/ChannelStaging.cpp
  wave/ChannelWrite.cpp
  wave/SampleHash.cpp
  wave/InPlaceCut.cpp
  wave/InPlaceExtend.cpp
  wave/InPlaceRewrite.cpp
  wave/PairJoin.cpp
  wave/Repair.cpp)
# The peak scans are loops the compiler vectorises only from -O3 on (GCC 12 at -O2 does not):
# about seven times faster on 16-bit stereo, which lets a whole-file overview keep up with the
# page cache.
set_source_files_properties(wave/DisplaySamples.cpp PROPERTIES COMPILE_OPTIONS -O3)
# The in-place journal's checksum.
target_link_libraries(marrowcleft_core PUBLIC xxhash)
