# The header-reader fuzz target (libFuzzer: configure with clang++). scripts/fuzz builds and
# runs the same target without CMake.
if(MARROWCLEFT_FUZZ)
  add_executable(wave_layout_fuzz fuzz/WaveLayoutFuzz.cpp
    ${CMAKE_SOURCE_DIR}/wave/WaveLayout.cpp ${CMAKE_SOURCE_DIR}/platform/File.cpp)
  target_include_directories(wave_layout_fuzz PRIVATE ${CMAKE_SOURCE_DIR})
  set(fuzz_flags -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all)
  target_compile_options(wave_layout_fuzz PRIVATE ${fuzz_flags})
  target_link_options(wave_layout_fuzz PRIVATE ${fuzz_flags})
endif()
