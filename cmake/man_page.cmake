# ignite_man_page(PROGRAM DESCRIPTION HELP_OPTION): makes PROGRAM's manual page, section 1, from the built
# program's own help (HELP_OPTION: --help-all for a program with subcommands, else --help) and --version with
# help2man, as part of the build, so that the two never drift apart. The page is written to
# <build>/man/PROGRAM.1; without help2man none is made and the build says so. Its date is written as
# YYYY-MM-DD (help2man's "December 2026" is not a date man page tools can read), taken from
# SOURCE_DATE_EPOCH when that is set, so that a package built twice has the same page.
find_program(HELP2MAN help2man)

function(ignite_man_page program description help_option)
    if(NOT HELP2MAN)
        message(STATUS "help2man not found: the manual page of ${program} is not made")
        return()
    endif()
    set(man_page ${CMAKE_BINARY_DIR}/man/${program}.1)
    add_custom_command(OUTPUT ${man_page}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
        COMMAND ${HELP2MAN} --no-info --section=1 --help-option=${help_option} --version-option=--version
                "--name=${description}" --output=${man_page} $<TARGET_FILE:${program}>
        COMMAND ${CMAKE_COMMAND} -DPAGE=${man_page} -P ${CMAKE_SOURCE_DIR}/cmake/man_date.cmake
        DEPENDS ${program} ${CMAKE_SOURCE_DIR}/cmake/man_date.cmake
        COMMENT "Writing the manual page of ${program}"
        VERBATIM)
    add_custom_target(${program}-man ALL DEPENDS ${man_page})
endfunction()
