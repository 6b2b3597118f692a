# The Debian package of the three programs (`cpack -G DEB` in a build folder; scripts/package
# does the whole way). The libraries the programs link (Qt Core, Gui, Widgets, Network and Sql,
# libzip, libmicrohttpd) are found by dpkg-shlibdeps; what they only load at run time is
# declared by name: Qt's SQL drivers, the ODBC drivers that the server templates name (FreeTDS
# for SQL Server, psqlODBC for PostgreSQL), unixODBC that registers them, and the Chinese fonts
# the windows are drawn with. The X11 platform and the JPEG reader come with libqt6gui6.
set(CPACK_PACKAGE_NAME quelvo)
set(CPACK_PACKAGE_VENDOR "Quelvo")
set(CPACK_PACKAGE_CONTACT "Quelvo 题库编辑组 <tools@quelvo.cn>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Quelvo 题库编辑工具：Tikedit、微型画图板和参考网站")
set(CPACK_PACKAGE_DESCRIPTION "Tikedit 录入、修改和同步题库里的试题；draw（微型画图板）\
画试题插图；quelvo-site 是 Tikedit 登录所用的参考网站。")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY quelvo)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite (>= 6.4), libqt6sql6-odbc (>= 6.4), \
unixodbc, tdsodbc, odbc-postgresql, fonts-noto-cjk")
# Wayland sessions draw natively with qt6-wayland (X11 through XWayland otherwise); Qt's own
# translations folder is tried before the package's own copy in /usr/share/quelvo.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "postgresql")

include(CPack)
