target_sources(marrowcleft_core PRIVATE
  view/ViewState.cpp
  view/ZoomList.cpp
  view/PeakStore.cpp
  view/PeakExtraction.cpp
  view/Surface.cpp
  view/TimeText.cpp
  view/TimeTicks.cpp)
target_sources(marrowcleft_ui PRIVATE
  view/ViewWidget.h
  view/ViewWidget.cpp
  view/ViewPainting.cpp
  view/ViewRecords.h
  view/PaintParts.h
  view/PaintParts.cpp
  view/MarkerPainting.h
  view/MarkerPainting.cpp)
# The overview of the whole file behind the slider: the spans (core) and the slider (Qt).
target_sources(marrowcleft_core PRIVATE
  view/Overview.cpp)
target_sources(marrowcleft_ui PRIVATE
  view/OverviewSlider.h
  view/OverviewSlider.cpp)
