target_sources(marrowcleft_ui PRIVATE
  resources/DialogTemplate.cpp
  resources/resources.qrc)
