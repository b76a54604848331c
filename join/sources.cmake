target_sources(marrowcleft_core PRIVATE
  join/JoinWriter.cpp)
target_sources(marrowcleft_ui PRIVATE
  join/JoinDialog.h
  join/JoinDialog.cpp)
