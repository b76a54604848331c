# Where to cut: the silence scan.
marrowcleft_core_test(points_tests
  points/QuietFramesTest.cpp
  points/SilenceScanTest.cpp)
