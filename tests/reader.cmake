# The file layer and the wave header reader.
marrowcleft_core_test(file_tests platform/FileTest.cpp)
marrowcleft_core_test(wave_layout_tests wave/WaveLayoutTest.cpp)
# Clones on copy-on-write filesystems: on an XFS image made by the test (as root), and the copy
# fallback elsewhere.
marrowcleft_core_test(clone_tests platform/CloneTest.cpp)
