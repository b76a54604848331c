# The window's points: the list and its panel, finding silences, point files and "Split all",
# and the run of the program as a user runs it.
add_library(marrowcleft_marked_recording STATIC markers/MarkedRecording.cpp support/MetaChunks.cpp)
target_link_libraries(marrowcleft_marked_recording PUBLIC marrowcleft_support)
add_executable(marked_recording markers/MarkedRecordingMain.cpp)
target_link_libraries(marked_recording PRIVATE marrowcleft_marked_recording)

marrowcleft_ui_test(markers_tests
  markers/PointsWindowTest.cpp
  markers/SplitAllTest.cpp
  cli/CliRunner.cpp)
target_link_libraries(markers_tests PRIVATE marrowcleft_marked_recording)
target_compile_definitions(markers_tests PRIVATE MARROWCLEFT_CLI="$<TARGET_FILE:marrowcleft-cli>")
add_dependencies(markers_tests marrowcleft-cli)

# The program under Xvfb as a user runs it; skipped (77) without xvfb-run or xdotool.
add_test(NAME MarkersRun.SplitAllAsAUserGivesTheCommandLinesParts
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/markers/xvfb-split-all $<TARGET_FILE:marrowcleft>
          $<TARGET_FILE:marrowcleft-cli> $<TARGET_FILE:marked_recording>)
set_tests_properties(MarkersRun.SplitAllAsAUserGivesTheCommandLinesParts
  PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
