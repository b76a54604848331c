# Where to cut, found for the user: silences in the samples, and points read from and written
# to cue sheets, label files and lists, merged with their labels, and the file names of the parts
# a split writes, and the window's list of points with its history (no Qt, no command line).
target_sources(marrowcleft_core PRIVATE
  points/PointText.cpp
  points/CutPoints.cpp
  points/TextLines.cpp
  points/CdFrames.cpp
  points/CueSheet.cpp
  points/LabelFile.cpp
  points/PointList.cpp
  points/PointFormats.cpp
  points/PartNames.cpp
  points/NamedParts.cpp
  points/QuietFrames.cpp
  points/QuietRuns.cpp
  points/SilenceScan.cpp
  points/CutList.cpp
  points/WindowPoints.cpp)
# The quiet tests are loops the compiler vectorises only from -O3 on (GCC 12 at -O2 does not),
# so that a scan keeps up with the page cache.
set_source_files_properties(points/QuietFrames.cpp PROPERTIES COMPILE_OPTIONS -O3)
