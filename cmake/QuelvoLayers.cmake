# The layering of the sources is the libraries' LINKS: a folder may include what its library
# links, directly or through the libraries it links. quelvo_note_layer() ties a target to its
# folder; once every folder is read, quelvo_write_layers() writes one line per folder into the
# build, "folder<TAB>subfolders<TAB>folders it may include", for the layering test to check every
# #include against. So a new folder is placed by the LINKS of its library and nowhere else.

# quelvo_note_layer(TARGET DIR [ROOT_ONLY]): TARGET holds the sources of DIR (absolute, or
# relative to the current source folder). ROOT_ONLY: the folders below DIR are not part of it
# (a program's root folder, whose subfolders are libraries of their own).
function(quelvo_note_layer target dir)
    cmake_parse_arguments(arg "ROOT_ONLY" "" "" ${ARGN})
    get_filename_component(absolute ${dir} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${absolute})
    if(NOT folder MATCHES "^(common|tikedit|draw|website)(/|$)")
        return()
    endif()
    set(subfolders 1)
    if(arg_ROOT_ONLY)
        set(subfolders 0)
    endif()
    set_property(TARGET ${target} PROPERTY QUELVO_LAYER_FOLDER ${folder})
    set_property(TARGET ${target} PROPERTY QUELVO_LAYER_SUBFOLDERS ${subfolders})
    set_property(GLOBAL APPEND PROPERTY QUELVO_LAYER_TARGETS ${target})
endfunction()

# Appends to the variable named by out the folders of every target that target links, through
# libraries that gather others (quelvo_program_core) too.
function(quelvo_linked_folders out target)
    set(found ${${out}})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    else()
        get_target_property(links ${target} LINK_LIBRARIES)
    endif()
    foreach(link IN LISTS links)
        if(NOT TARGET ${link})
            continue()
        endif()
        get_target_property(folder ${link} QUELVO_LAYER_FOLDER)
        if(folder)
            if(folder IN_LIST found)
                continue()
            endif()
            list(APPEND found ${folder})
        endif()
        quelvo_linked_folders(found ${link})
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

function(quelvo_write_layers file)
    get_property(targets GLOBAL PROPERTY QUELVO_LAYER_TARGETS)
    set(text "")
    foreach(target IN LISTS targets)
        get_target_property(folder ${target} QUELVO_LAYER_FOLDER)
        get_target_property(subfolders ${target} QUELVO_LAYER_SUBFOLDERS)
        set(linked)
        quelvo_linked_folders(linked ${target})
        list(REMOVE_ITEM linked ${folder})
        list(SORT linked)
        list(JOIN linked " " may)
        string(APPEND text "${folder}\t${subfolders}\t${may}\n")
    endforeach()
    file(GENERATE OUTPUT ${file} CONTENT "${text}")
endfunction()
