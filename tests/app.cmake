# The handlers behind the window port, on a recording window, and the path texts they check.
marrowcleft_core_test(app_tests
  app/TypedTimeTest.cpp
  app/NavigationTest.cpp
  platform/PathTextTest.cpp
  app/PointsTest.cpp
  app/PointFilesTest.cpp
  support/MetaChunks.cpp)
