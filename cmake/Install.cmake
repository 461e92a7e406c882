# Installs Tavelo with what a Linux desktop needs to list and start it: the program, its
# desktop entry, its icon in the hicolor theme, its AppStream metainfo, a manual page, the
# copyright file and the changelog. Included from the top-level CMakeLists.txt. The Debian
# package (debian/) is built from this install.

include(GNUInstallDirs)

# The desktop entry, the icon and the metainfo are all named after the application id, which
# the program also gives Qt (QApplication::setDesktopFileName), so that docks and Wayland
# compositors match the running window with its entry.
set(TAVELO_APP_ID org.example.Tavelo)
set(TAVELO_PACKAGE_NAME tavelo)
set(TAVELO_MAINTAINER "The Tavelo Project <support@example.org>")
set(TAVELO_HOMEPAGE "https://example.org")
set(TAVELO_SCREENSHOT_URL "https://example.org/docs/screenshots"
    CACHE STRING "Web address of the folder that holds the screenshots named in the metainfo")
# The day the version of project(VERSION) was released; the metainfo and the manual page show
# it. Move it together with the version and with the top entry of debian/changelog.
set(TAVELO_RELEASE_DATE 2026-12-16)

set(TAVELO_DATA_OUT ${CMAKE_BINARY_DIR}/data)
configure_file(${PROJECT_SOURCE_DIR}/data/${TAVELO_APP_ID}.metainfo.xml.in
               ${TAVELO_DATA_OUT}/${TAVELO_APP_ID}.metainfo.xml @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/tavelo.1.in ${TAVELO_DATA_OUT}/tavelo.1 @ONLY)
# The copyright file and the changelog are the Debian package's own; the package's tools
# install them there, so a package build turns this off.
option(TAVELO_INSTALL_DOCS "Install the copyright file and the changelog" ON)

# Manual pages and changelogs are installed compressed, without a time stamp in the gzip
# header so that two builds of one source give the same files.
function(tavelo_gzip source name)
  execute_process(COMMAND gzip -9 -n -c ${source} OUTPUT_FILE ${TAVELO_DATA_OUT}/${name}.gz
                  RESULT_VARIABLE gzip_result)
  if(NOT gzip_result EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${source}: ${gzip_result}")
  endif()
endfunction()
tavelo_gzip(${TAVELO_DATA_OUT}/tavelo.1 tavelo.1)
if(TAVELO_INSTALL_DOCS)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/debian/changelog)
  tavelo_gzip(${PROJECT_SOURCE_DIR}/debian/changelog changelog)
endif()

set(TAVELO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${TAVELO_PACKAGE_NAME})
set(TAVELO_ICON_DIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

install(TARGETS tavelo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (cmake --install --strip) also drops the compiler's
# .comment notes, as Debian's own packaging tools do.
if(CMAKE_OBJCOPY)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tavelo\"
                      RESULT_VARIABLE objcopy_result)
      if(NOT objcopy_result EQUAL 0)
        message(FATAL_ERROR \"objcopy failed on the installed program: \${objcopy_result}\")
      endif()
    endif()")
endif()
install(FILES ${PROJECT_SOURCE_DIR}/data/${TAVELO_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TAVELO_DATA_OUT}/${TAVELO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/tavelo.svg
        DESTINATION ${TAVELO_ICON_DIR}/scalable/apps RENAME ${TAVELO_APP_ID}.svg)
foreach(size 16 32 48)
  install(FILES ${PROJECT_SOURCE_DIR}/data/icons/tavelo-${size}.png
          DESTINATION ${TAVELO_ICON_DIR}/${size}x${size}/apps RENAME ${TAVELO_APP_ID}.png)
endforeach()
install(FILES ${TAVELO_DATA_OUT}/tavelo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(TAVELO_INSTALL_DOCS)
  install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright ${TAVELO_DATA_OUT}/changelog.gz
          DESTINATION ${TAVELO_DOC_DIR})
endif()

# Tavelo links only libraries of the system, so the installed program needs no search path of
# its own (qt_standard_project_setup() would give it $ORIGIN and $ORIGIN/../lib).
set_target_properties(tavelo PROPERTIES INSTALL_RPATH "")
