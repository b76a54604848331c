target_sources(marrowcleft_ui PRIVATE
  resources/DialogTemplate.h
  resources/DialogTemplate.cpp
  resources/resources.qrc)
