# The writer core: plans, copies, staging, verification, the batch split and join, in-place
# changes, the journal and its recovery, repair.
target_sources(marrowcleft_core PRIVATE
  write/ReservedNames.cpp
  write/TempOutput.cpp
  write/WriteResult.cpp
  write/InputFacts.cpp
  write/InPlaceJournal.cpp
  write/JournalFormat.cpp
  write/JournalFile.cpp
  write/JournalNames.cpp
  write/PlannedNames.cpp
  write/JournalBinding.cpp
  write/JournaledRun.cpp
  write/InPlaceChange.cpp
  write/Recovery.cpp
  write/WriterInput.cpp
  write/OutputHeader.cpp
  write/OutputPlan.cpp
  write/InputChunks.cpp
  write/MetaPlan.cpp
  write/SampleAlignment.cpp
  write/Planner.cpp
  write/PlanWrite.cpp
  write/OutputNames.cpp
  write/FixupPreview.cpp
  write/BatchSplit.cpp
  write/BatchJoin.cpp
  write/BatchOutputs.cpp
  write/BatchStaging.cpp
  write/ChannelCopy.cpp
  write/ChannelPlans.cpp
  write/ChannelStaging.cpp
  write/ChannelWrite.cpp
  write/SampleHash.cpp
  write/InPlaceCut.cpp
  write/InPlaceExtend.cpp
  write/InPlaceRewrite.cpp
  write/Repair.cpp)
# The in-place journal's checksum and the verification's hashes.
target_link_libraries(marrowcleft_core PUBLIC xxhash)
