marrowcleft_ui_test(language_tests resources/LanguageTest.cpp)
# The test reads resources/Texts.h for the texts that need their English.
target_compile_definitions(language_tests PRIVATE MARROWCLEFT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
