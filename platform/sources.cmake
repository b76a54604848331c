target_sources(marrowcleft_core PRIVATE
  platform/File.cpp
  platform/SdlAudioDevice.cpp
  platform/VirtualAudioDevice.cpp
  platform/TempOutput.cpp
  platform/Clone.cpp)
target_sources(marrowcleft_ui PRIVATE
  platform/Dialogs.cpp)
