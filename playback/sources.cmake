target_sources(marrowcleft_core PRIVATE
  playback/OutputRing.cpp)
target_sources(marrowcleft_ui PRIVATE
  playback/FilePlay.cpp
  playback/EditPlay.cpp)
