# Where to cut: typed points, point files in every format, merging, and the silence scan.
marrowcleft_core_test(points_tests
  points/PointTextTest.cpp
  points/PointFilesTest.cpp
  points/CutPointsTest.cpp
  points/QuietFramesTest.cpp
  points/SilenceScanTest.cpp
  points/PartNamesTest.cpp
  points/NamedPartsTest.cpp)
