# The metadata fix-ups of split and join outputs: pure transforms over chunk bodies.
find_package(PkgConfig REQUIRED)
pkg_check_modules(MD REQUIRED IMPORTED_TARGET libmd)
target_link_libraries(marrowcleft_core PUBLIC PkgConfig::MD)
target_sources(marrowcleft_core PRIVATE
  meta/Chunk.cpp
  meta/BextFixup.cpp
  meta/FactFixup.cpp
  meta/Md5Fixup.cpp
  meta/CueFixup.cpp
  meta/AdtlFixup.cpp
  meta/MarkerFixup.cpp
  meta/SmplFixup.cpp
  meta/IxmlFixup.cpp
  meta/TimecodeNotes.cpp
  meta/MetaFixups.cpp)
