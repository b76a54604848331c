# Clone-or-copy of a 1 GiB span on an XFS image and on the build folder; bench/clone.sh runs it.
add_executable(clone_bench clone/CloneBench.cpp)
target_link_libraries(clone_bench PRIVATE marrowcleft_core)
