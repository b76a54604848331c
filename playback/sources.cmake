target_sources(marrowcleft_core PRIVATE
  playback/OutputRing.cpp)
