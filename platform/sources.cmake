target_sources(marrowcleft_core PRIVATE
  platform/File.cpp
  platform/FileCopy.cpp
  platform/PathText.cpp
  platform/SdlAudioDevice.cpp
  platform/Interrupts.cpp
  platform/Folder.cpp
  platform/Clone.cpp)
target_sources(marrowcleft_ui PRIVATE
  platform/Dialogs.cpp)
