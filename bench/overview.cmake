# The overview of a 1 GiB file against cat, and the UI thread's stalls while it builds;
# bench/overview.sh runs it.
add_executable(overview_bench overview/OverviewBench.cpp)
target_link_libraries(overview_bench PRIVATE marrowcleft_ui marrowcleft_support)
