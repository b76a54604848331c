# The file layer and the wave header reader.
marrowcleft_core_test(file_tests platform/FileTest.cpp)
marrowcleft_core_test(wave_layout_tests wave/WaveLayoutTest.cpp)

# What a fmt chunk means: which formats open, their format line, display samples and peaks,
# and the bytes the players send to the device.
marrowcleft_core_test(sample_format_tests
  wave/SampleFormatTest.cpp
  wave/SampleConversionTest.cpp)
