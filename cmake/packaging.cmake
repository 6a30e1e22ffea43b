# What `make install` and `make package` put where: the seven programs, a
# manual page each (made from the program's own --help by help2man), the
# README and the examples. On Windows a .zip holds the programs with the
# README and examples beside them.
include(GNUInstallDirs)
list(TRANSFORM PROGRAMS REPLACE "(.+)" "examples/\\1.txt" OUTPUT_VARIABLE EXAMPLES)

if(WIN32)
  set(DOC_DIR .)
else()
  set(DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/classic-crypto)
endif()
install(FILES README.md DESTINATION ${DOC_DIR})
install(FILES ${EXAMPLES} DESTINATION ${DOC_DIR}/examples)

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
        COMMAND ${HELP2MAN} --no-info --section=1 --source=classic-crypto --manual="User Commands"
                --include=${PROJECT_SOURCE_DIR}/man/common.h2m --include=${PROJECT_SOURCE_DIR}/man/${program}.h2m
                --output=${page} $<TARGET_FILE:${program}>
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

  # What a Debian package must carry beside the programs.
  configure_file(cmake/changelog.in ${CMAKE_BINARY_DIR}/doc/changelog @ONLY)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
    COMMAND ${GZIP} -9nf -k ${CMAKE_BINARY_DIR}/doc/changelog
    DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog
    VERBATIM)
  add_custom_target(changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog.gz)
  install(FILES cmake/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz DESTINATION ${DOC_DIR})
endif()

set(CPACK_PACKAGE_NAME classic-crypto)
set(CPACK_PACKAGE_VENDOR "classic-crypto")
set(CPACK_PACKAGE_CONTACT "classic-crypto developers <classic-crypto@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "seven console programs that show classic cryptography")
set(CPACK_PACKAGE_DESCRIPTION
    "The Caesar, Vigenere, rail fence and Playfair ciphers, a Playfair encryptor
that shows its working, a SHA-512 digest and a Diffie-Hellman key agreement,
for learning the techniques and checking one's own work by hand.")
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
endif()
include(CPack)
