target_sources(marrowcleft_core PRIVATE
  wave/WaveFormat.cpp
  wave/WaveLayout.cpp
  wave/WaveInfo.cpp
  wave/Document.cpp
  wave/SampleFormat.cpp
  wave/FormatLine.cpp
  wave/ChannelNames.cpp
  wave/DisplaySamples.cpp
  wave/PeakRows.cpp
  wave/PlayConversion.cpp
  wave/CuePoints.cpp
  wave/ChannelLayout.cpp)
# The peak scans are loops the compiler vectorises only from -O3 on (GCC 12 at -O2 does not):
# about seven times faster on 16-bit stereo, which lets a whole-file overview keep up with the
# page cache.
set_source_files_properties(wave/DisplaySamples.cpp wave/PeakRows.cpp PROPERTIES COMPILE_OPTIONS -O3)
