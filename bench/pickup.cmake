# Pickup's read of a region; bench/pickup.sh runs it.
add_executable(pickup_bench pickup/PickupBench.cpp)
target_link_libraries(pickup_bench PRIVATE marrowcleft_core marrowcleft_test_support benchmark::benchmark)
