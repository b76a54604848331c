# File play, edit play and the transport they share.
marrowcleft_ui_test(playback_tests
  playback/FilePlayTest.cpp
  playback/EditPlayTest.cpp
  playback/TransportFormatsTest.cpp)
