# The file layer and the wave header readers.
marrowcleft_core_test(file_tests platform/FileTest.cpp)
marrowcleft_core_test(wave_layout_tests wave/WaveLayoutTest.cpp)
marrowcleft_core_test(wave_info_tests wave/WaveInfoTest.cpp wave/WaveInfoFilesTest.cpp)
