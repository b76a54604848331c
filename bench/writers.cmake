# Whole-file throughput of the split and join writers against cp; bench/writers.sh runs it.
add_executable(writer_bench writers/WriterBench.cpp)
target_link_libraries(writer_bench PRIVATE marrowcleft_support)
# The join of two 2.5 GiB files into RF64 against cat; bench/writers.sh runs it too.
add_executable(large_join_bench writers/LargeJoinBench.cpp)
target_link_libraries(large_join_bench PRIVATE marrowcleft_support)
