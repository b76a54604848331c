target_sources(marrowcleft_ui PRIVATE
  shell/MainWindow.h
  shell/MainWindow.cpp
  shell/MainWindowPort.cpp
  shell/MainWindowInput.cpp
  shell/MainWindowPoints.cpp
  shell/PointsPanel.h
  shell/PointsPanel.cpp
  shell/ViewScrollBar.h
  shell/ViewScrollBar.cpp
  shell/FileEntries.cpp)
# resources/resources.qrc (the window icons) is compiled by rcc.
set_target_properties(marrowcleft_ui PROPERTIES AUTORCC ON)

# The demo file `make run` opens when no file is named; written at run time, never committed.
add_executable(marrowcleft_demo_wave shell/DemoWave.cpp)
target_link_libraries(marrowcleft_demo_wave PRIVATE marrowcleft_support)
