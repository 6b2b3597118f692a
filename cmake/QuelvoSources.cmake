# Each source folder is one library whose files are picked up by name, so adding a file to a
# folder needs no edit of a shared list.
function(quelvo_folder_sources out dir)
    file(GLOB files CONFIGURE_DEPENDS
        ${dir}/*.cpp ${dir}/*.h ${dir}/*.ui ${dir}/*.qrc)
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# Checks the libraries a target is to link and sets out to those that exist. A folder library
# whose folder holds no sources yet is left out quietly (folders fill up one file at a time);
# any other name that is not a target stops the configure, so a misspelt link cannot vanish.
# Libraries are defined in dependency order, so a link to one defined later fails here too.
function(quelvo_resolve_links out who)
    set(resolved)
    foreach(lib IN LISTS ARGN)
        if(TARGET ${lib} OR lib MATCHES "^(\\$<|-)" OR IS_ABSOLUTE "${lib}")
            list(APPEND resolved ${lib})
            continue()
        endif()
        get_property(empty GLOBAL PROPERTY QUELVO_EMPTY_FOLDER_${lib})
        if(NOT empty)
            message(FATAL_ERROR "${who} links ${lib}, which is no target (misspelt, or not "
                "defined yet: a library must be defined before the libraries that link it)")
        endif()
    endforeach()
    set(${out} ${resolved} PARENT_SCOPE)
endfunction()

# quelvo_folder_library(NAME DIR [QT comps...] [LINKS libs...])
# Creates a static library from DIR when DIR holds sources. A folder without sources gets no
# library; links to NAME are then left out (see quelvo_resolve_links).
function(quelvo_folder_library name dir)
    cmake_parse_arguments(arg "" "" "QT;LINKS" ${ARGN})
    quelvo_folder_sources(files ${dir})
    list(FILTER files EXCLUDE REGEX "/main\\.cpp$")
    if(NOT files)
        set_property(GLOBAL PROPERTY QUELVO_EMPTY_FOLDER_${name} ${dir})
        return()
    endif()
    list(TRANSFORM arg_QT PREPEND Qt6::)
    quelvo_resolve_links(links ${name} ${arg_QT} ${arg_LINKS})
    add_library(${name} STATIC ${files})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${links})
    quelvo_note_layer(${name} ${dir})
endfunction()

# quelvo_program_core(NAME libs...): an INTERFACE target gathering a program's folder
# libraries, so programs and tests link one name while folders come and go.
function(quelvo_program_core name)
    quelvo_resolve_links(links ${name} ${ARGN})
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${links})
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()
