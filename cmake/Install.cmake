# Installing ノテリア on a Linux desktop, and its Debian package (cpack -G DEB).
# Only files kept in the source tree are installed, and the manual pages that
# CMake fills in with the version of project() as it configures; the manual
# pages and the changelog are compressed while installing, so the default build
# does no extra work for these rules. scripts/package.sh builds the package
# itself, with Debian's build flags.
include(GNUInstallDirs)

set(NOTERIA_APP_ID example.${NOTERIA_ORGANIZATION}.${NOTERIA_APPLICATION})
set(NOTERIA_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(NOTERIA_ICON_DIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# The program links only system libraries: no search path of its own once installed.
set_target_properties(noteria PROPERTIES INSTALL_RPATH "")
install(TARGETS noteria RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (the package) also drops the compiler's notes, as
# Debian's dh_strip does.
if(UNIX AND CMAKE_STRIP)
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/noteria\" COMMAND_ERROR_IS_FATAL ANY)
        endif()")
endif()
# The log-on entry script, beside the program it points the entry at.
install(PROGRAMS ${PROJECT_SOURCE_DIR}/scripts/autostart.sh
    DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME noteria-autostart)
install(FILES ${NOTERIA_PACKAGING_DIR}/noteria.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/noteria.svg
    DESTINATION ${NOTERIA_ICON_DIR}/scalable/apps)
# The window icon rendered at 48 x 48 (with QSvgRenderer; any SVG renderer will do).
install(FILES ${NOTERIA_PACKAGING_DIR}/noteria-48.png
    DESTINATION ${NOTERIA_ICON_DIR}/48x48/apps RENAME noteria.png)
install(FILES ${NOTERIA_PACKAGING_DIR}/${NOTERIA_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${NOTERIA_PACKAGING_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The package is built for the Debian release it is built on, and its version
# says which, as Debian's own updates for a stable release do: <version>~deb12u1
# on Debian 12, <version>~deb13u1 on Debian 13. Both sort before <version> and
# the Debian 13 one after the Debian 12 one, so upgrading the system upgrades
# the package.
# Elsewhere the version is project()'s alone.
set(NOTERIA_DEBIAN_RELEASE "")
set(NOTERIA_DEBIAN_CODENAME "")
if(EXISTS /etc/os-release)
    file(STRINGS /etc/os-release os_release REGEX "^(ID|VERSION_ID|VERSION_CODENAME)=")
    if("ID=debian" IN_LIST os_release)
        foreach(line IN LISTS os_release)
            if(line MATCHES "^VERSION_ID=\"?([0-9]+)\"?$")
                set(NOTERIA_DEBIAN_RELEASE ${CMAKE_MATCH_1})
            elseif(line MATCHES "^VERSION_CODENAME=([a-z]+)$")
                set(NOTERIA_DEBIAN_CODENAME ${CMAKE_MATCH_1})
            endif()
        endforeach()
    endif()
endif()
set(NOTERIA_PACKAGE_VERSION ${PROJECT_VERSION})
if(NOTERIA_DEBIAN_RELEASE AND NOTERIA_DEBIAN_CODENAME)
    set(NOTERIA_PACKAGE_VERSION ${PROJECT_VERSION}~deb${NOTERIA_DEBIAN_RELEASE}u1)
endif()

# The package's changelog: the one kept in packaging/, under an entry for this
# release's build when the version names one. The entry is signed as the
# newest one and dated a minute after it, so that every build is the same and
# the dates still go up.
set(NOTERIA_CHANGELOG ${NOTERIA_PACKAGING_DIR}/changelog)
if(NOT NOTERIA_PACKAGE_VERSION STREQUAL PROJECT_VERSION)
    file(READ ${NOTERIA_PACKAGING_DIR}/changelog changelog)
    string(REGEX MATCH "\n -- ([^\n]+>)  ([^\n]+)" signature "${changelog}")
    set(maintainer ${CMAKE_MATCH_1})
    execute_process(COMMAND date -u -d "${CMAKE_MATCH_2}" +%s
        OUTPUT_VARIABLE seconds OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    math(EXPR seconds "${seconds} + 60")
    execute_process(COMMAND date -u -R -d @${seconds}
        OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(NOTERIA_CHANGELOG ${PROJECT_BINARY_DIR}/packaging/changelog)
    file(WRITE ${NOTERIA_CHANGELOG}
"noteria (${NOTERIA_PACKAGE_VERSION}) ${NOTERIA_DEBIAN_CODENAME}; urgency=medium

  * ノテリア ${PROJECT_VERSION} built for Debian ${NOTERIA_DEBIAN_RELEASE} (${NOTERIA_DEBIAN_CODENAME}).

 -- ${maintainer}  ${date}

${changelog}")
endif()

# The manual pages name the version: packaging/man/*.1.in filled in.
set(NOTERIA_MAN_DIR ${PROJECT_BINARY_DIR}/packaging/man)
foreach(page noteria.1 noteria-autostart.1 ja/noteria.1 ja/noteria-autostart.1)
    configure_file(${NOTERIA_PACKAGING_DIR}/man/${page}.in ${NOTERIA_MAN_DIR}/${page} @ONLY)
endforeach()

# Manual pages (English, Japanese) and the changelog, compressed as Debian
# wants them: gzip -9n, no name or time stamp, so every build is the same.
if(UNIX)
    find_program(NOTERIA_GZIP gzip REQUIRED)
    set(NOTERIA_COMPRESSED
        "${NOTERIA_MAN_DIR}/noteria.1|${CMAKE_INSTALL_MANDIR}/man1"
        "${NOTERIA_MAN_DIR}/noteria-autostart.1|${CMAKE_INSTALL_MANDIR}/man1"
        "${NOTERIA_MAN_DIR}/ja/noteria.1|${CMAKE_INSTALL_MANDIR}/ja/man1"
        "${NOTERIA_MAN_DIR}/ja/noteria-autostart.1|${CMAKE_INSTALL_MANDIR}/ja/man1"
        "${NOTERIA_CHANGELOG}|${CMAKE_INSTALL_DOCDIR}")
    foreach(entry IN LISTS NOTERIA_COMPRESSED)
        string(REPLACE "|" ";" entry "${entry}")
        list(GET entry 0 source)
        list(GET entry 1 destination)
        get_filename_component(name ${source} NAME)
        install(CODE "
            set(folder \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}\")
            file(MAKE_DIRECTORY \"\${folder}\")
            message(STATUS \"Installing: \${folder}/${name}.gz\")
            execute_process(COMMAND ${NOTERIA_GZIP} -9nc ${source}
                OUTPUT_FILE \"\${folder}/${name}.gz\" COMMAND_ERROR_IS_FATAL ANY)
            file(CHMOD \"\${folder}/${name}.gz\" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
            list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${folder}/${name}.gz\")")
    endforeach()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME noteria)
set(CPACK_PACKAGE_VERSION ${NOTERIA_PACKAGE_VERSION})
set(CPACK_PACKAGE_VENDOR ${NOTERIA_ORGANIZATION})
set(CPACK_PACKAGE_CONTACT "mivaro <noteria@mivaro.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shows the note you left for yourself when you log on")
set(CPACK_PACKAGE_INSTALL_DIRECTORY noteria)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "mivaro <noteria@mivaro.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.mivaro.example/noteria/)
# The Qt, ICU (the note's encodings) and C++ libraries come from dpkg-shlibdeps,
# with the names of the release the package is built on; the SVG plugins are
# loaded at run time and the fonts are only named, so neither shows in the
# binary. These are named so that they hold on Debian 12 and 13 alike: the
# SVG image and icon plugins have a package of their own since Qt 6.6
# (Debian 13) and were part of libqt6svg6 before (Debian 12, Qt 6.4);
# Liberation 2 is fonts-liberation on Debian 13 and fonts-liberation2 on
# Debian 12, whose fonts-liberation is the old 1.x.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-ipafont-gothic, fonts-liberation (>= 1:2) | fonts-liberation2, qt6-svg-plugins | libqt6svg6 (<< 6.5)")
# Japanese captions of Qt's standard buttons, a native Wayland window, and
# Japanese input under Fcitx 5 (only a Recommends of fcitx5 itself); Qt's IBus
# plug-in comes with libqt6gui6.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland, fcitx5-frontend-qt6")
# The summary above is the first line; CPack indents these lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"ノテリア (Noteria) shows the note in board.txt of its current directory
read-only, in your colours and font, counts down in the menu bar and
closes itself. An edit mode saves, discards or deletes the note and
inserts the date or time. Its user interface is Japanese.

noteria-autostart enable FOLDER starts it at log-on with the note of
that folder.")
include(CPack)
