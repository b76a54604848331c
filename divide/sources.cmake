target_sources(marrowcleft_core PRIVATE
  divide/SplitWriter.cpp)
target_sources(marrowcleft_ui PRIVATE
  divide/ProgressDialog.h
  divide/ProgressDialog.cpp
  divide/DivideDialog.h
  divide/DivideDialog.cpp)
