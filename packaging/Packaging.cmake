# Installing and packaging: the programs with their man pages and completions, the desktop
# entry, the icons and the AppStream metainfo, and the Debian package CPack makes of them.
include(GNUInstallDirs)
find_program(HELP2MAN help2man REQUIRED)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

set(MARROWCLEFT_APP_ID org.marrowcleft.Marrowcleft)
set(MARROWCLEFT_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)

# marrowcleft_ship_program(TARGET): puts a program into bin/ and the package, with the
# project's version for its --version (MARROWCLEFT_VERSION), a man page that help2man makes
# from its --help and --version (plus packaging/man/TARGET.h2m), the Japanese page
# packaging/man/ja/TARGET.1 and the bash completion packaging/completion/TARGET when there are. The package test checks each of these.
function(marrowcleft_ship_program target)
  target_compile_definitions(${target} PRIVATE MARROWCLEFT_VERSION="${PROJECT_VERSION}")
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  set(page ${CMAKE_BINARY_DIR}/man/${target}.1)
  set(include_file ${MARROWCLEFT_PACKAGING}/man/${target}.h2m)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${HELP2MAN} --no-info --no-discard-stderr --include=${include_file}
            --output=${page} $<TARGET_FILE:${target}>
    COMMAND gzip -n -9 -f ${page}
    DEPENDS ${target} ${include_file}
    COMMENT "Writing the man page of ${target}"
    VERBATIM)
  add_custom_target(${target}_man ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  # A program with a Japanese window has its Japanese page, kept by hand.
  set(japanese ${MARROWCLEFT_PACKAGING}/man/ja/${target}.1)
  if(EXISTS ${japanese})
    set(japanese_page ${CMAKE_BINARY_DIR}/man/ja/${target}.1.gz)
    add_custom_command(OUTPUT ${japanese_page}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man/ja
      COMMAND gzip -n -9 -c ${japanese} > ${japanese_page}
      DEPENDS ${japanese}
      COMMENT "Compressing the Japanese man page of ${target}")
    add_custom_target(${target}_man_ja ALL DEPENDS ${japanese_page})
    install(FILES ${japanese_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1)
  endif()

  set(completion ${MARROWCLEFT_PACKAGING}/completion/${target})
  if(EXISTS ${completion})
    install(FILES ${completion} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
  endif()

  set_property(GLOBAL APPEND PROPERTY MARROWCLEFT_SHIPPED_PROGRAMS ${target})
endfunction()

# The desktop entry, the metainfo and the icon in hicolor: the SVG itself, and PNGs that
# rsvg-convert renders from it.
install(FILES ${MARROWCLEFT_PACKAGING}/${MARROWCLEFT_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${MARROWCLEFT_PACKAGING}/${MARROWCLEFT_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
set(icon_svg ${MARROWCLEFT_PACKAGING}/icons/${MARROWCLEFT_APP_ID}.svg)
set(icon_dir ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${icon_svg} DESTINATION ${icon_dir}/scalable/apps)
set(icon_pngs)
foreach(size 48 256)
  set(png ${CMAKE_BINARY_DIR}/icons/${size}/${MARROWCLEFT_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}
    COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${icon_svg}
    DEPENDS ${icon_svg}
    VERBATIM)
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION ${icon_dir}/${size}x${size}/apps)
endforeach()
add_custom_target(marrowcleft_icons ALL DEPENDS ${icon_pngs})

# The licence, where Debian looks for a package's copyright.
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/marrowcleft RENAME copyright)

# The programs shipped and the version, for the package test; written once every program
# has been shipped.
function(marrowcleft_write_package_manifest)
  get_property(programs GLOBAL PROPERTY MARROWCLEFT_SHIPPED_PROGRAMS)
  list(JOIN programs "\n" programs)
  file(WRITE ${CMAKE_BINARY_DIR}/package-manifest/programs "${programs}\n")
  file(WRITE ${CMAKE_BINARY_DIR}/package-manifest/version "${PROJECT_VERSION}\n")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL marrowcleft_write_package_manifest)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marrowcleft)
set(CPACK_PACKAGE_VENDOR "The Marrowcleft developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "divide and join uncompressed wave files, byte for byte")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Marrowcleft divides an uncompressed PCM wave file at a frame and joins wave files of one\n\
format without converting a single sample: outputs are byte copies of the source, with the\n\
header bytes and trailing chunks carried over and only the size fields rewritten.")
set(CPACK_PACKAGE_HOMEPAGE_URL https://marrowcleft.org/)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Marrowcleft developers <dev@marrowcleft.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
