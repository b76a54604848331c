target_sources(marrowcleft_ui PRIVATE
  resources/Texts.h
  resources/DialogTemplate.h
  resources/DialogTemplate.cpp
  resources/resources.qrc)
