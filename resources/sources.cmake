target_sources(marrowcleft_ui PRIVATE
  resources/Texts.h
  resources/DialogTemplate.h
  resources/DialogTemplate.cpp
  resources/Language.h
  resources/Language.cpp
  resources/resources.qrc)

# The window's English: resources/i18n/marrowcleft_en.ts, kept by hand (it says how), made into
# marrowcleft_en.qm beside the programs and installed where resources/Language.cpp looks for it.
# Only lrelease: lupdate cannot see the texts of resources/Texts.h and would mark them vanished.
qt_add_lrelease(marrowcleft_ui TS_FILES ${CMAKE_SOURCE_DIR}/resources/i18n/marrowcleft_en.ts
  QM_FILES_OUTPUT_VARIABLE marrowcleft_qm_files)
install(FILES ${marrowcleft_qm_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/marrowcleft/translations)
