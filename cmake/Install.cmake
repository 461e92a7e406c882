# Installs Tavelo with what a Linux desktop needs to list and start it: the program, its
# desktop entry, its icon in the hicolor theme, its AppStream metainfo, a manual page, the
# copyright file and the changelog. Included from the top-level CMakeLists.txt.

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
# The day the version of project(VERSION) was released; the metainfo, the manual page and
# the changelog show it. Move it together with the version.
set(TAVELO_RELEASE_DATE 2026-12-16)

# The changelog wants the date in RFC 5322 form, weekday included (Zeller's congruence).
function(tavelo_rfc5322_date iso_date out_var)
  if(NOT iso_date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "TAVELO_RELEASE_DATE must be YYYY-MM-DD, not '${iso_date}'")
  endif()
  math(EXPR year "${CMAKE_MATCH_1}")
  math(EXPR month "1${CMAKE_MATCH_2} - 100")
  math(EXPR day "1${CMAKE_MATCH_3} - 100")
  set(y ${year})
  set(m ${month})
  if(m LESS 3)
    math(EXPR m "${m} + 12")
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR h "(${day} + (13 * (${m} + 1)) / 5 + ${y} % 100 + (${y} % 100) / 4 + (${y} / 100) / 4 + 5 * (${y} / 100)) % 7")
  set(weekdays Sat Sun Mon Tue Wed Thu Fri)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${h} weekday)
  math(EXPR month_index "${month} - 1")
  list(GET months ${month_index} month_name)
  set(${out_var} "${weekday}, ${CMAKE_MATCH_3} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()
tavelo_rfc5322_date(${TAVELO_RELEASE_DATE} TAVELO_RELEASE_DATE_RFC5322)

set(TAVELO_DATA_OUT ${CMAKE_BINARY_DIR}/data)
configure_file(${PROJECT_SOURCE_DIR}/data/${TAVELO_APP_ID}.metainfo.xml.in
               ${TAVELO_DATA_OUT}/${TAVELO_APP_ID}.metainfo.xml @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/tavelo.1.in ${TAVELO_DATA_OUT}/tavelo.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/changelog.in ${TAVELO_DATA_OUT}/changelog @ONLY)

# The Debian copyright file carries the licence text of LICENSE, indented as the machine
# readable format asks (a blank line becomes " ."), so the text lives in one place only.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
if(NOT license MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.+)$")
  message(FATAL_ERROR "LICENSE has no 'Copyright (c) ...' line followed by the licence text")
endif()
set(TAVELO_COPYRIGHT "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" license_text)
string(REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REPLACE "\n" "\n " license_text "${license_text}")
set(TAVELO_LICENSE_TEXT " ${license_text}")
configure_file(${PROJECT_SOURCE_DIR}/data/copyright.in ${TAVELO_DATA_OUT}/copyright @ONLY)

# Manual pages and changelogs are installed compressed, without a time stamp in the gzip
# header so that two builds of one source give the same package.
foreach(name tavelo.1 changelog)
  execute_process(COMMAND gzip -9 -n -c ${TAVELO_DATA_OUT}/${name}
                  OUTPUT_FILE ${TAVELO_DATA_OUT}/${name}.gz RESULT_VARIABLE gzip_result)
  if(NOT gzip_result EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${TAVELO_DATA_OUT}/${name}: ${gzip_result}")
  endif()
endforeach()

set(TAVELO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${TAVELO_PACKAGE_NAME})
set(TAVELO_ICON_DIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

install(TARGETS tavelo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (cmake --install --strip, and the package) also drops the compiler's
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
install(FILES ${TAVELO_DATA_OUT}/copyright ${TAVELO_DATA_OUT}/changelog.gz
        DESTINATION ${TAVELO_DOC_DIR})

# The installed program resolves all its symbols at start, so that its relocation tables can
# be made read-only (the hardening Debian expects of a packaged program).
target_link_options(tavelo PRIVATE LINKER:-z,relro LINKER:-z,now)

# Tavelo links only libraries of the system, so the installed program needs no search path of
# its own (qt_standard_project_setup() would give it $ORIGIN and $ORIGIN/../lib).
set_target_properties(tavelo PROPERTIES INSTALL_RPATH "")
