target_sources(marrowcleft_ui PRIVATE
  dialogs/ProgressDialog.h
  dialogs/ProgressDialog.cpp
  dialogs/WriteFlow.cpp
  dialogs/MetadataLine.h
  dialogs/MetadataLine.cpp)
