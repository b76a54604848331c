# Waveform view benchmarks; bench/view.sh runs every view_*_bench program.
add_executable(view_peaks_bench view/PeakBench.cpp)
target_link_libraries(view_peaks_bench PRIVATE marrowcleft_core benchmark::benchmark)
