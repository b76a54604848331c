target_sources(marrowcleft_core PRIVATE
  divide/SplitWriter.cpp)
target_sources(marrowcleft_ui PRIVATE
  divide/DivideDialog.h
  divide/DivideDialog.cpp)
