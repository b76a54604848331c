# Whole-file throughput of the split and join writers against cp; bench/writers.sh runs it.
add_executable(writer_bench writers/WriterBench.cpp)
target_link_libraries(writer_bench PRIVATE marrowcleft_support)
