# Tests and benchmarks that start a built program find it through a path macro; a target
# depends on just the programs whose macros its sources use, so building one canvas test does
# not build Tikedit and the website. The sources are read at configure time: a macro newly used
# in an existing file counts from the next configure (a full build builds every program anyway).

set(QUELVO_PROGRAM_PATHS
    QUELVO_SITE_PATH="$<TARGET_FILE:quelvo-site>"
    QUELVO_TIKEDIT_PATH="$<TARGET_FILE:tikedit>"
    QUELVO_DRAW_PATH="$<TARGET_FILE:draw>")
set(quelvo_path_macros QUELVO_SITE_PATH QUELVO_TIKEDIT_PATH QUELVO_DRAW_PATH)
set(quelvo_path_programs quelvo-site tikedit draw)

# Sets out to the programs whose path macros the given files use.
function(quelvo_programs_named out)
    set(programs)
    foreach(file IN LISTS ARGN)
        if(NOT EXISTS ${file})
            continue()
        endif()
        file(READ ${file} text)
        foreach(macro program IN ZIP_LISTS quelvo_path_macros quelvo_path_programs)
            if(text MATCHES "${macro}")
                list(APPEND programs ${program})
            endif()
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES programs)
    set(${out} ${programs} PARENT_SCOPE)
endfunction()

# Records, for each header of a helper folder, the programs that it or the .cpp of the same
# name starts, so a source that includes the header depends on them.
function(quelvo_note_helper_programs dir)
    file(GLOB headers ${dir}/*.h)
    foreach(header IN LISTS headers)
        get_filename_component(base ${header} NAME_WE)
        get_filename_component(name ${header} NAME)
        quelvo_programs_named(programs ${header} ${dir}/${base}.cpp)
        set_property(GLOBAL APPEND PROPERTY QUELVO_HELPER_STARTS_${name} ${programs})
    endforeach()
endfunction()

# Makes target depend on the programs that source starts, itself or through a helper header it
# includes.
function(quelvo_depend_on_started_programs target source)
    quelvo_programs_named(programs ${source})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE ".*\"([^\"]*)\".*" "\\1" header "${line}")
        get_filename_component(name ${header} NAME)
        get_property(started GLOBAL PROPERTY QUELVO_HELPER_STARTS_${name})
        list(APPEND programs ${started})
    endforeach()
    list(REMOVE_DUPLICATES programs)
    if(programs)
        add_dependencies(${target} ${programs})
    endif()
endfunction()
