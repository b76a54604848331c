# Splits and joins of a file with a million labelled cue points; bench/cues.sh runs it.
add_executable(cue_bench cues/CueBench.cpp ${PROJECT_SOURCE_DIR}/tests/support/MetaChunks.cpp)
target_link_libraries(cue_bench PRIVATE marrowcleft_support)
