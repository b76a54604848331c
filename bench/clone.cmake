# Clone-or-copy of a 1 GiB span on an XFS image and on the build folder; bench/clone.sh runs it.
add_executable(clone_bench clone/CloneBench.cpp)
target_link_libraries(clone_bench PRIVATE marrowcleft_core)
# The writers on a 1 GiB wave file on the same two folders.
add_executable(clone_writers_bench clone/CloneWritersBench.cpp)
target_link_libraries(clone_writers_bench PRIVATE marrowcleft_support)
