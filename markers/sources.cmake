# The window's side of cutting at many points: "Split all", finding silences and point files.
target_sources(marrowcleft_ui PRIVATE
  markers/SplitAllDialog.h
  markers/SplitAllDialog.cpp
  markers/SplitAllFlow.cpp
  markers/FindSilences.cpp
  markers/PointFileFlow.cpp)
