target_sources(marrowcleft_ui PRIVATE
  shell/MainWindow.h
  shell/MainWindow.cpp
  shell/OpenFile.cpp)
