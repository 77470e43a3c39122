# What `cmake --install` puts beside the programs (their own install rules sit with their
# targets, in SORRELVANE_INSTALL_PROGRAMDIR). The Debian packages in debian/ are made from the
# same rules (scripts/package.sh).
include(GNUInstallDirs)

set(SORRELVANE_APP_ID io.github.sorrelvane.Sorrelvane)
set(packaging_dir ${CMAKE_CURRENT_LIST_DIR})

# Everything the package holds that needs building, for scripts/package.sh.
add_custom_target(sorrelvane-installed-programs)
add_dependencies(sorrelvane-installed-programs sorrelvane)
set(man_pages man6/sorrelvane.6)
# A build may lack a tool (SORRELVANE_TOOLS=OFF; the sync plot is newer than this file): each
# manual page comes with its tool.
foreach(tool sorrelvane-capture sorrelvane-syncplot)
  if(TARGET ${tool})
    add_dependencies(sorrelvane-installed-programs ${tool})
    list(APPEND man_pages man1/${tool}.1)
  endif()
endforeach()
if(TARGET sorrelvane-syncplot)
  install(TARGETS sorrelvane-syncplot DESTINATION ${SORRELVANE_INSTALL_PROGRAMDIR})
endif()

# The program looks for <prefix>/share/sorrelvane/data beside its own bin folder.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/sorrelvane/data)

install(FILES ${packaging_dir}/${SORRELVANE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_dir}/${SORRELVANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${packaging_dir}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# GNUInstallDirs' DOCDIR follows the project name's capital S; the package is lower case.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/sorrelvane)
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright ${PROJECT_SOURCE_DIR}/debian/changelog DESTINATION ${doc_dir})

foreach(page ${man_pages})
  get_filename_component(section ${page} DIRECTORY)
  get_filename_component(name ${page} NAME)
  install(FILES ${packaging_dir}/man/${name} DESTINATION ${CMAKE_INSTALL_MANDIR}/${section})
endforeach()
# Debian keeps manual pages and the changelog gzipped, without a time stamp so the package
# stays reproducible.
list(TRANSFORM man_pages PREPEND ${CMAKE_INSTALL_MANDIR}/ OUTPUT_VARIABLE gzipped)
list(APPEND gzipped ${doc_dir}/changelog)
install(CODE "
  foreach(file ${gzipped})
    execute_process(COMMAND gzip -9nf \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${file}\" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
")

# Installing never builds: scripts/package.sh and the test suite build first, and a developer's
# partial build (only the targets at hand) should not turn into a build of everything.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
