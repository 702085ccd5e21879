# Installing and packaging: the programs in the GNU install folders, the desktop entry with the
# link scheme, the AppStream metadata, the icons, the man pages, the Windows icon and version
# resource, and a Debian package made by CPack (`cpack -G DEB`, see scripts/package.sh).
#
# Everything the application reads at run time is compiled into it (catalogue, fonts, practice
# content, icon), so an installed copy needs nothing from the source or build folder.
#
# The stand-in suite server is not installed: it exists for tests and offline development, signs
# with a test key whose secret half is public, serves a sample folder of the source tree, and
# would pull cpp-httplib, Cairo and Pango into the package for nothing a user needs.
include(GNUInstallDirs)

set(VAASTU_APP_ID "app.tavo.Vaastu")
# The release version and date follow from the build facts: the project version plus the build
# number, and the build's day as the application shows it (India time, like tavoBuildDate).
set(VAASTU_PACKAGE_VERSION "${PROJECT_VERSION}+${TAVO_BUILD}")
math(EXPR _days "(${TAVO_BUILD} + 330) / 1440 + 20454 + 719468")  # 20454: 2026-01-01 - 1970-01-01
math(EXPR _era "${_days} / 146097")
math(EXPR _doe "${_days} - ${_era} * 146097")
math(EXPR _yoe "(${_doe} - ${_doe} / 1460 + ${_doe} / 36524 - ${_doe} / 146096) / 365")
math(EXPR _doy "${_doe} - (365 * ${_yoe} + ${_yoe} / 4 - ${_yoe} / 100)")
math(EXPR _mp "(5 * ${_doy} + 2) / 153")
math(EXPR _day "${_doy} - (153 * ${_mp} + 2) / 5 + 1")
if(_mp LESS 10)
  math(EXPR _month "${_mp} + 3")
else()
  math(EXPR _month "${_mp} - 9")
endif()
math(EXPR _year "${_yoe} + ${_era} * 400")
if(_month LESS_EQUAL 2)
  math(EXPR _year "${_year} + 1")
endif()
string(LENGTH "${_month}" _len)
if(_len EQUAL 1)
  set(_month "0${_month}")
endif()
string(LENGTH "${_day}" _len)
if(_len EQUAL 1)
  set(_day "0${_day}")
endif()
set(VAASTU_BUILD_DATE "${_year}-${_month}-${_day}")

set(_desktop_dir ${CMAKE_SOURCE_DIR}/assets/desktop)
set(VAASTU_DESKTOP_FILE ${_desktop_dir}/${VAASTU_APP_ID}.desktop)
set(VAASTU_METAINFO_FILE ${CMAKE_BINARY_DIR}/${VAASTU_APP_ID}.metainfo.xml)
configure_file(${_desktop_dir}/${VAASTU_APP_ID}.metainfo.xml.in ${VAASTU_METAINFO_FILE} @ONLY)

# --- Programs --------------------------------------------------------------------------------
if(TARGET vaastu-cli)
  install(TARGETS vaastu-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # vaastu-cli's practice sub-commands read these unless told otherwise; it finds them at
  # ../share/vaastu from its own folder.
  install(FILES ${CMAKE_SOURCE_DIR}/assets/data/practice.json ${CMAKE_SOURCE_DIR}/assets/i18n.json
          DESTINATION ${CMAKE_INSTALL_DATADIR}/vaastu)
endif()

# --- Icons: PNGs and the .ico rendered at build time from the one SVG ------------------------
set(VAASTU_ICON_SVG ${CMAKE_SOURCE_DIR}/assets/icons/vaastu.svg)
set(VAASTU_ICONS_DIR ${CMAKE_BINARY_DIR}/icons)
set(VAASTU_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(VAASTU_ICON_ICO "${VAASTU_ICONS_DIR}/${VAASTU_APP_ID}.ico" CACHE FILEPATH
    "Windows icon of the programs (rendered by the application build; cross builds name one)")

if(VAASTU_BUILD_APP)
  add_executable(vaastu_render_icons ${CMAKE_SOURCE_DIR}/assets/icons/render_icons.cpp)
  target_link_libraries(vaastu_render_icons PRIVATE vaastu_settings Qt6::Gui Qt6::Svg)
  set(_pngs)
  foreach(_size IN LISTS VAASTU_ICON_SIZES)
    list(APPEND _pngs ${VAASTU_ICONS_DIR}/hicolor/${_size}x${_size}/apps/${VAASTU_APP_ID}.png)
  endforeach()
  add_custom_command(
    OUTPUT ${_pngs} ${VAASTU_ICONS_DIR}/${VAASTU_APP_ID}.ico
    COMMAND vaastu_render_icons ${VAASTU_ICON_SVG} ${VAASTU_APP_ID} ${VAASTU_ICONS_DIR}
    DEPENDS vaastu_render_icons ${VAASTU_ICON_SVG}
    COMMENT "Rendering the application icons"
    VERBATIM)
  add_custom_target(vaastu_icons ALL DEPENDS ${_pngs} ${VAASTU_ICONS_DIR}/${VAASTU_APP_ID}.ico)

  # Reads no plugin path, translation or asset folder at run time, so the binary can live
  # anywhere.
  install(TARGETS vaastu RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${VAASTU_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${VAASTU_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${VAASTU_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME ${VAASTU_APP_ID}.svg)
  install(DIRECTORY ${VAASTU_ICONS_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()

# --- Man pages -------------------------------------------------------------------------------
# vaastu-cli's page takes its sub-commands from the tool's own --help, so it never falls behind;
# both pages are installed compressed, as Debian does.
find_package(Python3 COMPONENTS Interpreter)
find_program(GZIP_PROGRAM gzip)
if(Python3_FOUND AND GZIP_PROGRAM AND TARGET vaastu-cli AND NOT CMAKE_CROSSCOMPILING)
  set(_man_dir ${CMAKE_BINARY_DIR}/man)
  add_custom_command(
    OUTPUT ${_man_dir}/vaastu-cli.1
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_man_dir}
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/scripts/cli_man_page.py
            ${CMAKE_SOURCE_DIR}/assets/man/vaastu-cli.1.in $<TARGET_FILE:vaastu-cli>
            ${PROJECT_VERSION} ${_man_dir}/vaastu-cli.1
    DEPENDS vaastu-cli ${CMAKE_SOURCE_DIR}/assets/man/vaastu-cli.1.in
            ${CMAKE_SOURCE_DIR}/scripts/cli_man_page.py
    VERBATIM)
  set(_man_pages ${_man_dir}/vaastu-cli.1)
  if(VAASTU_BUILD_APP)
    add_custom_command(
      OUTPUT ${_man_dir}/vaastu.1
      COMMAND ${CMAKE_COMMAND} -E make_directory ${_man_dir}
      COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/man/vaastu.1 ${_man_dir}/vaastu.1
      DEPENDS ${CMAKE_SOURCE_DIR}/assets/man/vaastu.1
      VERBATIM)
    list(APPEND _man_pages ${_man_dir}/vaastu.1)
  endif()
  set(_man_gz)
  foreach(_page IN LISTS _man_pages)
    add_custom_command(
      OUTPUT ${_page}.gz
      COMMAND ${GZIP_PROGRAM} -9nfk ${_page}
      DEPENDS ${_page}
      VERBATIM)
    list(APPEND _man_gz ${_page}.gz)
  endforeach()
  add_custom_target(vaastu_man_pages ALL DEPENDS ${_man_gz})
  install(FILES ${_man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# --- Windows: a GUI-subsystem application with an icon and a version resource ----------------
if(WIN32)
  set(VAASTU_RC_FILE ${CMAKE_BINARY_DIR}/vaastu.rc)
  configure_file(${_desktop_dir}/vaastu.rc.in ${VAASTU_RC_FILE} @ONLY)
  if(TARGET vaastu)
    set_target_properties(vaastu PROPERTIES WIN32_EXECUTABLE ON)
  endif()
  if(TARGET vaastu_icons OR EXISTS "${VAASTU_ICON_ICO}")
    foreach(_target IN ITEMS vaastu vaastu-cli)
      if(TARGET ${_target})
        target_sources(${_target} PRIVATE ${VAASTU_RC_FILE})
        if(TARGET vaastu_icons)
          add_dependencies(${_target} vaastu_icons)
        endif()
      endif()
    endforeach()
  else()
    message(WARNING "No Windows icon at ${VAASTU_ICON_ICO}: the programs get no icon resource")
  endif()
endif()

# --- Debian package ----------------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vaastu)
set(CPACK_PACKAGE_VENDOR TAVO)
set(CPACK_PACKAGE_VERSION ${VAASTU_PACKAGE_VERSION})
set(CPACK_PACKAGE_CONTACT "TAVO <support@tavo.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Vaastu Shastra checks for a house, plot or property")
# The summary above is the description's first line; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Vaastu is a desktop application for Vaastu Shastra, the Indian discipline of\n\
directions, plots and building layout: compass, room and entrance checks, plot\n\
analysis, buying and renting checklists, a 30-day plan, site audits, Aayadi,\n\
elements, commercial layouts and remedies, in English and sixteen Indian\n\
languages. vaastu-cli gives the same analyses on the command line as JSON.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TAVO_SERVER_URL}/vaastu")
# The linked libraries (Qt 6, libsodium, the C++ run time) come from dpkg-shlibdeps with the
# versions this build needs; what is only loaded or looked up at run time is named here:
# libarchive (opened for the first update), Cairo and Pango (opened for the first saved report),
# Qt's SVG plug-ins (the window icon is an SVG), the image plug-ins for floor plans (WebP), the
# fonts for the Indic scripts and the room icons.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libarchive13, libcairo2, libpango-1.0-0, libpangocairo-1.0-0, libglib2.0-0, libqt6svg6, \
qt6-image-formats-plugins, fonts-noto-core, fonts-noto-color-emoji, fonts-lohit-orya")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-wayland")
# The desktop database, the icon cache and the man index are refreshed by the triggers of
# desktop-file-utils, hicolor-icon-theme and man-db: no maintainer scripts.
include(CPack)
