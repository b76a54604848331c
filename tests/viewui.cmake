marrowcleft_ui_test(viewui_tests
  view/SurfaceTest.cpp
  view/PaintingTest.cpp
  view/LanePaintingTest.cpp
  view/NavigationTest.cpp
  app/PickupTest.cpp)
