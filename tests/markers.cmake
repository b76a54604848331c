# The window's points: the list and its panel, finding silences, point files and "Split all",
# and the run of the program as a user runs it.
add_executable(marked_recording markers/MarkedRecording.cpp support/MetaChunks.cpp)
target_link_libraries(marked_recording PRIVATE marrowcleft_support)
