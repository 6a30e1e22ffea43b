# What `make install` and `make package` put where: the eight programs, a
# manual page each (made from the program's own --help by help2man), the
# page, and the README for people who hold a package, with the examples. The .deb and
# the .tar.gz are made from the same install; what differs between them is
# in cpack-generators.cmake.in. On Windows a .zip holds the programs with
# the README, the licence and the examples beside them, with CRLF line ends.
include(GNUInstallDirs)
list(TRANSFORM PROGRAMS REPLACE "(.+)" "examples/\\1.txt" OUTPUT_VARIABLE EXAMPLES)
configure_file(cmake/package-readme.md ${CMAKE_BINARY_DIR}/package/README.md @ONLY)

# The page, as the WebAssembly build makes it (make web, in build-web):
# `make package` builds it first. A build without it installs the programs
# alone.
set(WEB_PAGE ${PROJECT_SOURCE_DIR}/build-web/page CACHE PATH "the built page that the packages hold")
if(WIN32)
  install(DIRECTORY ${WEB_PAGE}/ DESTINATION page OPTIONAL)
else()
  install(DIRECTORY ${WEB_PAGE}/ DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/classic-crypto/page OPTIONAL)
endif()

if(WIN32)
  # As README.txt and LICENSE.txt with CRLF line ends, which Notepad and
  # `type` read.
  foreach(source ${CMAKE_BINARY_DIR}/package/README.md ${PROJECT_SOURCE_DIR}/LICENSE)
    file(READ ${source} text)
    string(REPLACE "\n" "\r\n" text "${text}")
    get_filename_component(name ${source} NAME_WE)
    file(WRITE ${CMAKE_BINARY_DIR}/package/${name}.txt "${text}")
    install(FILES ${CMAKE_BINARY_DIR}/package/${name}.txt DESTINATION .)
  endforeach()
  install(FILES ${EXAMPLES} DESTINATION examples)
else()
  set(DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/classic-crypto)
  install(FILES ${EXAMPLES} DESTINATION ${DOC_DIR}/examples)
endif()

# The manual pages need the programs to run here, so a cross-build has none.
find_program(HELP2MAN help2man)
find_program(GZIP gzip)
if(NOT CMAKE_CROSSCOMPILING AND NOT WIN32)
  if(HELP2MAN AND GZIP)
    set(pages)
    foreach(program ${PROGRAMS})
      set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
      add_custom_command(
        OUTPUT ${page} ${page}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
        COMMAND ${HELP2MAN} --no-info --section=1 "--source=classic-crypto ${PROJECT_VERSION}"
                "--manual=User Commands" --include=${PROJECT_SOURCE_DIR}/man/common.h2m
                --include=${PROJECT_SOURCE_DIR}/man/${program}.h2m --output=${page} $<TARGET_FILE:${program}>
        COMMAND ${GZIP} -9nf -k ${page}
        DEPENDS ${program} ${PROJECT_SOURCE_DIR}/man/${program}.h2m ${PROJECT_SOURCE_DIR}/man/common.h2m
        COMMENT "Manual page of ${program}"
        VERBATIM)
      list(APPEND pages ${page}.gz)
    endforeach()
    add_custom_target(man ALL DEPENDS ${pages})
    install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  else()
    message(STATUS "help2man or gzip is missing: no manual pages (Debian: apt-get install help2man)")
  endif()

  # Beside the programs, as Debian wants them: the README and the changelog
  # compressed, and the copyright file (which holds the licence).
  configure_file(cmake/changelog.in ${CMAKE_BINARY_DIR}/package/changelog @ONLY)
  set(compressed)
  foreach(file README.md changelog)
    add_custom_command(
      OUTPUT ${CMAKE_BINARY_DIR}/package/${file}.gz
      COMMAND ${GZIP} -9nf -k ${CMAKE_BINARY_DIR}/package/${file}
      DEPENDS ${CMAKE_BINARY_DIR}/package/${file}
      VERBATIM)
    list(APPEND compressed ${CMAKE_BINARY_DIR}/package/${file}.gz)
  endforeach()
  add_custom_target(package_docs ALL DEPENDS ${compressed})
  install(FILES cmake/copyright ${compressed} DESTINATION ${DOC_DIR})

  # Only in the .deb: lintian's notes on what is meant as it is.
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/package/deb/share/lintian/overrides)
  configure_file(cmake/lintian-overrides ${CMAKE_BINARY_DIR}/package/deb/share/lintian/overrides/classic-crypto COPYONLY)
  # Only in the .tar.gz, at its top: the README to read first, and the
  # licence (the .deb has it in its copyright file).
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/package/archive)
  configure_file(${CMAKE_BINARY_DIR}/package/README.md ${CMAKE_BINARY_DIR}/package/archive/README.md COPYONLY)
  configure_file(LICENSE ${CMAKE_BINARY_DIR}/package/archive/LICENSE COPYONLY)
endif()

set(CPACK_PACKAGE_NAME classic-crypto)
set(CPACK_PACKAGE_VENDOR "classic-crypto")
set(CPACK_PACKAGE_CONTACT "classic-crypto developers <classic-crypto@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "console programs that show classic cryptography, and break it")
set(CPACK_PACKAGE_DESCRIPTION
    "The Caesar, Vigenere, rail fence and Playfair ciphers, a Playfair encryptor
that shows its working, a SHA-512 digest and a Diffie-Hellman key agreement,
for learning the techniques and checking one's own work by hand; and
codebreaker, which breaks the four ciphers and the key agreement.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME classic-crypto-${PROJECT_VERSION}-windows-x86_64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(CPACK_GENERATOR "DEB;TGZ")
  string(TOLOWER ${CMAKE_SYSTEM_NAME} SYSTEM)
  configure_file(cmake/cpack-generators.cmake.in ${CMAKE_BINARY_DIR}/package/cpack-generators.cmake @ONLY)
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/package/cpack-generators.cmake)
endif()
include(CPack)
