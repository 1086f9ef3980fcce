# The Debian packages, made with CPack's DEB generator from an installation of this build
# (scripts/package.sh). One package per install component; run-time dependencies come from
# dpkg-shlibdeps, plus what the programs load at run time and no linker sees.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dorava)
set(CPACK_PACKAGE_VENDOR "Dorava Otomotiv")
set(CPACK_PACKAGE_CONTACT "Dorava Otomotiv <b2b@dorava.com.tr>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Each package's description carries its own summary line (its first line).
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_SOURCE_DIR}/build-deb)
set(CPACK_COMPONENTS_ALL client tools)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE dorava)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://b2b.dorava.com.tr/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_CLIENT_PACKAGE_NAME dorava)
set(CPACK_DEBIAN_CLIENT_PACKAGE_SECTION misc)
# Web pages are drawn by QtWebEngine's helper process; the demo server keeps its data through
# Qt's SQLite driver.
set(CPACK_DEBIAN_CLIENT_PACKAGE_DEPENDS "libqt6webenginecore6-bin, libqt6sql6-sqlite")
set(CPACK_DEBIAN_CLIENT_DESCRIPTION [[
dealer client of the Dorava B2B spare-parts ordering system
Dorava B2B is the desktop program through which the dealers of an automotive
spare-parts distributor, and the distributor's salespersons acting for a
dealer, search the parts catalogue, keep a basket, place orders and follow
their orders, invoices, payments, back-orders and balances. Its user
interface is in Turkish.
.
The package includes the demo server that the option --demo starts, so the
program can be tried without the distributor's server.]])

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME dorava-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION net)
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "libqt6sql6-sqlite")
set(CPACK_DEBIAN_TOOLS_DESCRIPTION [[
command-line tools of the Dorava B2B ordering system
dorava-call calls any operation of the Dorava B2B server from the command
line, for support and scripting, and writes table answers as text, CSV or
Excel files.
.
dorava-demo-server stands in for the distributor's application server and
web site, with a seeded demonstration database. A systemd service for it is
included and is not enabled.]])

include(CPack)
