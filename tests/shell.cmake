marrowcleft_ui_test(shell_tests
  shell/MainWindowTest.cpp
  shell/MainWindowInputTest.cpp
  shell/OpenFileTest.cpp
  shell/DialogsTest.cpp
  shell/JournalOpenTest.cpp)
