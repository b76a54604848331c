# The header readers' fuzz targets (libFuzzer: configure with clang++). scripts/fuzz builds and
# runs the same targets without CMake.
if(MARROWCLEFT_FUZZ)
  set(fuzz_flags -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all)
  foreach(target wave_layout_fuzz wave_info_fuzz)
    add_executable(${target} ${CMAKE_SOURCE_DIR}/wave/WaveFormat.cpp ${CMAKE_SOURCE_DIR}/wave/WaveLayout.cpp
      ${CMAKE_SOURCE_DIR}/wave/WaveInfo.cpp ${CMAKE_SOURCE_DIR}/platform/File.cpp
      ${CMAKE_SOURCE_DIR}/platform/Interrupts.cpp)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
    target_compile_options(${target} PRIVATE ${fuzz_flags})
    target_link_options(${target} PRIVATE ${fuzz_flags})
  endforeach()
  target_sources(wave_layout_fuzz PRIVATE fuzz/WaveLayoutFuzz.cpp)
  target_sources(wave_info_fuzz PRIVATE fuzz/WaveInfoFuzz.cpp)
endif()
