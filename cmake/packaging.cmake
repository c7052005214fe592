# Installing the show, and its Debian package (cpack -G DEB in a build configured with
# -DCMAKE_INSTALL_PREFIX=/usr).
#
#   <prefix>/bin/ignite                 a launcher that plays the show from the folder of its assets
#   <prefix>/libexec/ignite/ignite      the show itself, which reads filez/ under its working directory
#   <prefix>/bin/ignite-capture         the capture tool and the rehearsal player, which find the installed
#   <prefix>/bin/ignite-rehearse        assets by themselves
#   <prefix>/share/ignite/filez/        the assets
#   the desktop entry, its icon, the man pages and the copyright file

include(GNUInstallDirs)

set(ignite_share_dir ${CMAKE_INSTALL_FULL_DATADIR}/ignite)
set(ignite_program ${CMAKE_INSTALL_FULL_LIBEXECDIR}/ignite/ignite)
set(packaging_dir ${CMAKE_SOURCE_DIR}/packaging)
set(packaged_dir ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS ignite RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/ignite)
install(TARGETS ignite-capture ignite-rehearse RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/filez DESTINATION ${CMAKE_INSTALL_DATADIR}/ignite)

set(IGNITE_SHARE_DIR ${ignite_share_dir})
set(IGNITE_PROGRAM ${ignite_program})
set(IGNITE_VERSION ${PROJECT_VERSION})
configure_file(${packaging_dir}/ignite.sh ${packaged_dir}/ignite @ONLY)
install(PROGRAMS ${packaged_dir}/ignite DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${packaging_dir}/ignite.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon is drawn from the badger picture at build time, at the sizes desktops look for first.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
foreach(size 48 256)
    set(icon ${packaged_dir}/icons/${size}/ignite.png)
    add_custom_command(OUTPUT ${icon}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${packaged_dir}/icons/${size}
        COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/package/make_icon.py
                ${CMAKE_SOURCE_DIR}/filez/vortan.png ${size} ${icon}
        DEPENDS ${CMAKE_SOURCE_DIR}/tools/package/make_icon.py ${CMAKE_SOURCE_DIR}/filez/vortan.png
        COMMENT "Drawing the ${size}x${size} icon")
    list(APPEND icons ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Man pages, compressed as Debian keeps them. The capture tool's page is made from its own --help.
configure_file(${packaging_dir}/ignite.6 ${packaged_dir}/man/ignite.6 @ONLY)
set(man_pages ${packaged_dir}/man/ignite.6)
foreach(program ignite-capture ignite-rehearse)
    if(TARGET ${program}-man)
        list(APPEND man_pages ${CMAKE_BINARY_DIR}/man/${program}.1)
        list(APPEND man_targets ${program}-man)
    endif()
endforeach()
foreach(page ${man_pages})
    get_filename_component(name ${page} NAME)
    string(REGEX REPLACE ".*\\." "" section ${name})
    set(compressed ${packaged_dir}/man/${name}.gz)
    add_custom_command(OUTPUT ${compressed}
        COMMAND gzip -9n -c ${page} > ${compressed}
        DEPENDS ${page}
        COMMENT "Compressing the man page ${name}")
    list(APPEND compressed_pages ${compressed})
    install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${icons} ${compressed_pages})
if(man_targets)
    add_dependencies(packaging_files ${man_targets})
endif()

install(FILES ${packaging_dir}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ignite)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quiet Badgers Ltd.")
set(CPACK_PACKAGE_CONTACT "Vortan <qbx.museum@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Ignite Vovev, a real-time audiovisual demo")
# Debian shows the description's lines as they stand: keep them under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "A 172-second full-screen show that plays to its own music and then ends by
itself: pictures that fade and glide, a small software 3D engine turning
translucent objects, sweeping bars, a sine and cosine dial, title words
flashing on the beat, end credits and a radio call in Morse. Includes
ignite-capture, which renders the show to a PNG frame, a contact sheet or a
video with its sound.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://ignite.example.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ffmpeg")  # for ignite-capture video
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xvfb")      # for ignite-capture on a machine with no display
include(CPack)
