# File play, edit play and the transport they share.
marrowcleft_ui_test(playback_tests
  playback/FilePlayTest.cpp
  playback/EditPlayTest.cpp
  playback/TransportFormatsTest.cpp)

# The same players through SDL's disk driver: a program of its own, since the driver is chosen
# once per process.
marrowcleft_ui_test(playback_disk_tests
  playback/TransportDiskTest.cpp)
