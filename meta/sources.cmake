# The metadata fix-ups of split and join outputs: pure transforms over chunk bodies.
find_package(PkgConfig REQUIRED)
pkg_check_modules(MD REQUIRED IMPORTED_TARGET libmd)
find_package(pugixml REQUIRED)
target_link_libraries(marrowcleft_core PUBLIC PkgConfig::MD pugixml::pugixml)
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
  meta/XmlElements.cpp
  meta/IxmlTracks.cpp
  meta/MetaFixups.cpp)
