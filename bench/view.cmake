# Waveform view benchmarks; bench/view.sh runs every view_*_bench program.
add_executable(view_peaks_bench view/PeakBench.cpp)
target_link_libraries(view_peaks_bench PRIVATE marrowcleft_core benchmark::benchmark)
add_executable(view_paint_bench view/PaintBench.cpp)
target_link_libraries(view_paint_bench PRIVATE marrowcleft_ui marrowcleft_test_support benchmark::benchmark)
