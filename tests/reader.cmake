# The file layer and the wave header readers.
marrowcleft_core_test(file_tests platform/FileTest.cpp)
marrowcleft_core_test(wave_layout_tests wave/WaveLayoutTest.cpp)

# What a fmt chunk means: which formats open, their format line and channel names, display
# samples and peaks, the bytes the players send to the device, and the fmt of a file of some
# of its channels.
marrowcleft_core_test(sample_format_tests
  wave/SampleFormatTest.cpp
  wave/SampleConversionTest.cpp
  wave/ChannelNamesTest.cpp
  wave/ChannelLayoutTest.cpp)

# The same against files sox and ffmpeg write, with libsndfile as the second reader.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
marrowcleft_core_test(other_writer_format_tests wave/OtherWritersFormatTest.cpp)
target_link_libraries(other_writer_format_tests PRIVATE PkgConfig::SNDFILE)

# Clones on copy-on-write filesystems: on an XFS image made by the test (as root), and the copy
# fallback elsewhere.
marrowcleft_core_test(clone_tests platform/CloneTest.cpp)

# The 64-bit layout reader: RIFF, RF64 and BW64, damage, and agreement with ffprobe and sox.
marrowcleft_core_test(wave_info_tests wave/WaveInfoTest.cpp wave/WaveInfoFilesTest.cpp
  wave/CuePointsTest.cpp support/MetaChunks.cpp)
