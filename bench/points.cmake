# The silence scan of a 1 GiB file against cat, and the command line's against ffmpeg's
# silencedetect; bench/points.sh runs it.
add_executable(silence_bench points/SilenceBench.cpp)
target_link_libraries(silence_bench PRIVATE marrowcleft_support)
