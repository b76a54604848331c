# The window's points: a list of 1,000 kept responsive, and finding silences in 1 GiB at the
# engine's speed without holding up the UI thread; bench/markers.sh runs it.
add_executable(markers_bench markers/MarkersBench.cpp)
target_link_libraries(markers_bench PRIVATE marrowcleft_ui marrowcleft_support)
