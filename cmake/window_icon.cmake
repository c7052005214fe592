# The show's window icon: the package's icon, drawn from the badger picture by make_icon.py at 48 pixels, built
# into the program so that start-up reads nothing more for it.
set(window_icon_dir ${CMAKE_BINARY_DIR}/window_icon)
add_custom_command(OUTPUT ${window_icon_dir}/window_icon_png.cpp
    COMMAND ${CMAKE_COMMAND} -E make_directory ${window_icon_dir}
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/package/make_icon.py ${CMAKE_SOURCE_DIR}/filez/vortan.png 48
            ${window_icon_dir}/ignite.png
    COMMAND ${CMAKE_COMMAND} -DINPUT=${window_icon_dir}/ignite.png -DOUTPUT=${window_icon_dir}/window_icon_png.cpp
            -DNAME=window_icon_png -P ${CMAKE_SOURCE_DIR}/cmake/embed_file.cmake
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/package/make_icon.py ${CMAKE_SOURCE_DIR}/filez/vortan.png
            ${CMAKE_SOURCE_DIR}/cmake/embed_file.cmake
    COMMENT "Building the window icon into the show")
target_sources(ignite PRIVATE ${CMAKE_SOURCE_DIR}/src/shell/window_icon.cpp ${window_icon_dir}/window_icon_png.cpp)
