# Desktop integration and the packages: `cmake --install` puts the
# executables, the menu entry, the icons, the file types and the software
# centre's description in place; on Linux `cpack -G DEB` packs them, for
# Windows `cpack` makes the installer (NSIS, with our own template in this
# folder) and the zip of the portable program.

include(GNUInstallDirs)

set(QUILLSTASH_LINUX_DESKTOP OFF)
if(UNIX AND NOT APPLE)
  set(QUILLSTASH_LINUX_DESKTOP ON)
endif()

if(QUILLSTASH_LINUX_DESKTOP AND TARGET quillstash)
  set(QUILLSTASH_LINUX_DATA ${PROJECT_SOURCE_DIR}/data/linux)
  set(QUILLSTASH_ICONS ${PROJECT_SOURCE_DIR}/resources/icons)
  install(FILES ${QUILLSTASH_LINUX_DATA}/quillstash.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${QUILLSTASH_LINUX_DATA}/org.quillstash.Quillstash.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${QUILLSTASH_LINUX_DATA}/quillstash-mime.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME quillstash.xml)
  install(FILES ${QUILLSTASH_ICONS}/quillstash.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${QUILLSTASH_ICONS}/${size}/quillstash.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endif()

set(CPACK_PACKAGE_NAME quillstash)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "personal library of PureBasic procedures beside a source file")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillstash scans the procedures of a PureBasic source file and copies them between the source and a library file of its own, where they can be described, merged and imported. A Qt desktop program with a command-line companion.")
set(CPACK_PACKAGE_CONTACT "Quillstash developers <quillstash@localhost>")
set(CPACK_PACKAGE_VENDOR "Quillstash")
if(QUILLSTASH_LINUX_DESKTOP)
  set(CPACK_GENERATOR DEB)
endif()
if(NOT WIN32)
  set(CPACK_PACKAGING_INSTALL_PREFIX ${QUILLSTASH_PACKAGE_PREFIX})
endif()
if(WIN32)
  set(CPACK_GENERATOR NSIS ZIP)
  set(CPACK_SYSTEM_NAME win64)
  set(CPACK_PACKAGE_INSTALL_DIRECTORY Quillstash)
  set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/resources/windows/quillstash.ico)
  set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/resources/windows/quillstash.ico)
  set(CPACK_QUILLSTASH_FINISH_BITMAP ${PROJECT_SOURCE_DIR}/resources/windows/installer-finish.bmp)
  # Our template (NSIS.template.in) offers the choice of a per-user install.
  list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_STRIP_FILES ON)
# dpkg-shlibdeps finds the libraries the executables link (Qt Core, Gui and
# Widgets; Debian's libqt6gui6 carries the X11 platform plugin too). What Qt
# loads by name it cannot see: the Wayland plugin and the German texts of Qt's
# own file dialog; the program runs without them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TARGET quillstash)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")
endif()

include(CPack)
