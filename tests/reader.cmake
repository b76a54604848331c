# The file layer and the wave header reader.
marrowcleft_core_test(file_tests platform/FileTest.cpp)
