target_sources(marrowcleft_core PRIVATE
  view/ViewState.cpp
  view/ZoomList.cpp
  view/PeakStore.cpp
  view/PeakExtraction.cpp
  view/Surface.cpp
  view/TimeText.cpp)
target_sources(marrowcleft_ui PRIVATE
  view/ViewWidget.h
  view/ViewWidget.cpp
  view/ViewPainting.cpp)
