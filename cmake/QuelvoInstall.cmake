# What `cmake --install` puts where, the version the programs report, and the Debian package
# (cmake/QuelvoPackage.cmake). The layout keeps what the programs rely on in the build folder:
# Tikedit starts draw and tool-copy_file_path from its own folder, so all three programs go
# into bin/ together. Qt's Chinese texts, where Qt's own folder has none, are looked up in
# "translations" beside the program (the Windows folder) or in share/quelvo/translations
# beside bin/ (kOwnTranslationFolders in common/widgets/chinese_translation.h):
#   bin/tikedit, bin/draw, bin/quelvo-site
#   share/quelvo/translations/qtbase_zh_CN.qm       (bin/translations on Windows)
#   share/applications/*.desktop, share/icons/hicolor/<size>x<size>/apps/*.png  (Linux)
#   share/quelvo/examples  tikedit.example.ini, quelvo-site.example.ini, quelvo-site.service
#   share/quelvo/schema    the server and local database schemas, one .sql per dialect
#   share/quelvo/demo      the demo's databases and sample paper
include(GNUInstallDirs)

# --version and --help of every program show the project's version (common/cli). The
# programs' main() answer them through that library, linked here so the version has one home.
target_compile_definitions(quelvo_cli PRIVATE QUELVO_VERSION="${PROJECT_VERSION}")
foreach(program tikedit draw quelvo-site)
    target_link_libraries(${program} PRIVATE quelvo_cli)
endforeach()

# A Qt outside the system's library folders (Qt's installer, Homebrew, macOS frameworks) stays
# reachable from the installed programs; a system Qt adds nothing.
set_target_properties(tikedit draw quelvo-site PROPERTIES INSTALL_RPATH_USE_LINK_PATH ON)
install(TARGETS tikedit draw quelvo-site RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(quelvo_share ${CMAKE_INSTALL_DATADIR}/quelvo)

# Qt's own Chinese texts (message box buttons, the file, colour and font dialogs). A system
# with Qt's translations installed uses those; this copy serves where Qt has none (Windows and
# macOS bundles, a Qt without its translations package).
set(QUELVO_QT_TRANSLATION "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}/qtbase_zh_CN.qm"
    CACHE FILEPATH "Qt's Chinese translation installed with the programs")
if(WIN32)
    set(quelvo_translations ${CMAKE_INSTALL_BINDIR}/translations)
else()
    set(quelvo_translations ${quelvo_share}/translations)
endif()
if(EXISTS "${QUELVO_QT_TRANSLATION}")
    install(FILES "${QUELVO_QT_TRANSLATION}" DESTINATION ${quelvo_translations})
else()
    message(WARNING "Qt's Chinese translation ${QUELVO_QT_TRANSLATION} is missing (Debian: "
        "qt6-translations-l10n): the installed programs show Qt's dialogs in English where Qt "
        "has no translations of its own")
endif()

install(FILES packaging/tikedit.example.ini website/quelvo-site.example.ini
    website/quelvo-site.service DESTINATION ${quelvo_share}/examples)
install(DIRECTORY tikedit/data/schema/ DESTINATION ${quelvo_share}/schema FILES_MATCHING
    PATTERN "*.sql")
install(DIRECTORY scripts/demo-data/ DESTINATION ${quelvo_share}/demo)
# Named after the package, as Debian looks for it.
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quelvo)
install(FILES website/README.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quelvo
    RENAME quelvo-site.md)

if(UNIX AND NOT APPLE)
    install(FILES packaging/desktop/cn.quelvo.tikedit.desktop
        packaging/desktop/cn.quelvo.draw.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    file(GLOB quelvo_icon_sizes LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/packaging/icons
        ${CMAKE_SOURCE_DIR}/packaging/icons/*)
    foreach(size IN LISTS quelvo_icon_sizes)
        install(DIRECTORY packaging/icons/${size}/
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
endif()

# On Windows the executables carry the icons themselves.
if(WIN32)
    target_sources(tikedit PRIVATE ${CMAKE_SOURCE_DIR}/packaging/windows/tikedit.rc)
    target_sources(draw PRIVATE ${CMAKE_SOURCE_DIR}/packaging/windows/draw.rc)
endif()

# The program that draws the icons; its output is committed, so a build does not run it
# (packaging/generator/make_icons.cpp says how to refresh them).
add_executable(make_icons EXCLUDE_FROM_ALL packaging/generator/make_icons.cpp)
target_link_libraries(make_icons PRIVATE Qt6::Gui)
target_compile_definitions(make_icons PRIVATE
    QUELVO_PACKAGING_DIR="${CMAKE_SOURCE_DIR}/packaging")

include(${CMAKE_CURRENT_LIST_DIR}/QuelvoPackage.cmake)
