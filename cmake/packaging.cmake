# Installing the show (make install; the Debian package in debian/ splits what this installs into its
# packages, see debian/*.install).
#
#   <prefix>/games/ignite               a launcher that plays the show from the folder of its assets
#   <prefix>/libexec/ignite/ignite      the show itself, which reads filez/ under its working directory
#   <prefix>/bin/<tool>                 the tools of ignite_tools below, which find the installed assets by
#                                       themselves, each with its man page in section 1
#   <prefix>/share/ignite/filez/        the assets
#   the desktop entry, its icons, the AppStream metadata and the show's man page (section 6)

include(GNUInstallDirs)

# The show's id in software centres: its desktop entry, icon and AppStream metadata are named by it.
set(ignite_app_id org.example.ignite)
# The programs installed beside the show. A new tool is added here (and gets its man page from
# ignite_man_page in its own CMakeLists.txt); the Debian package takes every usr/bin/ignite-* file.
set(ignite_tools ignite-capture ignite-rehearse)

set(ignite_share_dir ${CMAKE_INSTALL_FULL_DATADIR}/ignite)
set(ignite_program ${CMAKE_INSTALL_FULL_LIBEXECDIR}/ignite/ignite)
set(packaging_dir ${CMAKE_SOURCE_DIR}/packaging)
set(packaged_dir ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS ignite RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/ignite)
install(TARGETS ${ignite_tools} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/filez DESTINATION ${CMAKE_INSTALL_DATADIR}/ignite)

set(IGNITE_SHARE_DIR ${ignite_share_dir})
set(IGNITE_PROGRAM ${ignite_program})
set(IGNITE_VERSION ${PROJECT_VERSION})
configure_file(${packaging_dir}/ignite.sh ${packaged_dir}/ignite @ONLY)
install(PROGRAMS ${packaged_dir}/ignite DESTINATION games)

install(FILES ${packaging_dir}/${ignite_app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_dir}/${ignite_app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon is drawn from the badger picture at build time, at the sizes desktops look for first.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
foreach(size 48 256)
    set(icon ${packaged_dir}/icons/${size}/${ignite_app_id}.png)
    add_custom_command(OUTPUT ${icon}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${packaged_dir}/icons/${size}
        COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/package/make_icon.py
                ${CMAKE_SOURCE_DIR}/filez/vortan.png ${size} ${icon}
        DEPENDS ${CMAKE_SOURCE_DIR}/tools/package/make_icon.py ${CMAKE_SOURCE_DIR}/filez/vortan.png
        COMMENT "Drawing the ${size}x${size} icon")
    list(APPEND icons ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Man pages: the show's is written here, dated like help2man's pages of the tools (see man_date.cmake).
string(TIMESTAMP IGNITE_MAN_DATE "%Y-%m-%d" UTC)
configure_file(${packaging_dir}/ignite.6 ${packaged_dir}/man/ignite.6 @ONLY)
install(FILES ${packaged_dir}/man/ignite.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
add_custom_target(packaging_files ALL DEPENDS ${icons})
# Everything make install puts in place, and nothing else: the Debian package builds only this target.
add_custom_target(installed_files)
add_dependencies(installed_files ignite ${ignite_tools} packaging_files)
foreach(program ${ignite_tools})
    if(TARGET ${program}-man)
        install(FILES ${CMAKE_BINARY_DIR}/man/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
        add_dependencies(installed_files ${program}-man)
    endif()
endforeach()
