# The overview's build of a 1 GiB file against cat, for several sample layouts; the UI thread's
# stalls while it builds. bench/overview.sh runs both.
add_executable(overview_scan_bench overview/OverviewScanBench.cpp)
target_link_libraries(overview_scan_bench PRIVATE marrowcleft_support)
add_executable(overview_bench overview/OverviewBench.cpp)
target_link_libraries(overview_bench PRIVATE marrowcleft_ui marrowcleft_support)
