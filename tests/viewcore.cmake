marrowcleft_core_test(viewcore_tests
  view/ViewStateTest.cpp
  view/ZoomListTest.cpp
  view/TimeTextTest.cpp
  view/TimeTicksTest.cpp
  view/PeakExtractionTest.cpp)
