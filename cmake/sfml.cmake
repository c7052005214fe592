# SFML 3 where it is installed, else SFML 2.5 or 2.6: their CMake packages name their modules differently
# (SFML::Graphics against sfml-graphics). The rest of the build links these two targets and does not ask which
# SFML it has; the code's differences are in src/common/sfml_compat.h and sfml_audio_compat.h.
#   ignite_sfml_graphics   graphics, window and system: drawing, windows and offscreen targets
#   ignite_sfml_audio      audio: reading and writing sound files, for the programs that do
find_package(SFML 3 QUIET COMPONENTS Graphics Window System Audio)
add_library(ignite_sfml_graphics INTERFACE)
add_library(ignite_sfml_audio INTERFACE)
if(SFML_FOUND)
    target_link_libraries(ignite_sfml_graphics INTERFACE SFML::Graphics SFML::Window SFML::System)
    target_link_libraries(ignite_sfml_audio INTERFACE SFML::Audio SFML::System)
else()
    find_package(SFML 2.5 REQUIRED COMPONENTS graphics window system audio)
    target_link_libraries(ignite_sfml_graphics INTERFACE sfml-graphics sfml-window sfml-system)
    target_link_libraries(ignite_sfml_audio INTERFACE sfml-audio sfml-system)
endif()
# The layer over the two versions comes with them: whatever links SFML through these reaches common/sfml_compat.h
# and common/sfml_audio_compat.h.
target_include_directories(ignite_sfml_graphics INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_include_directories(ignite_sfml_audio INTERFACE ${PROJECT_SOURCE_DIR}/src)
message(STATUS "SFML ${SFML_VERSION}")
