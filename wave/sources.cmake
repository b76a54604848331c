target_sources(marrowcleft_core PRIVATE
  wave/WaveLayout.cpp
  wave/WaveInfo.cpp
  wave/Document.cpp
  wave/SpanCopy.cpp
  wave/SampleFormat.cpp
  wave/FormatLine.cpp
  wave/DisplaySamples.cpp
  wave/PlayConversion.cpp)
