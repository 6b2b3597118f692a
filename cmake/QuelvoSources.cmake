# Each source folder is one library whose files are picked up by name, so adding a file to a
# folder needs no edit of a shared list.
function(quelvo_folder_sources out dir)
    file(GLOB files CONFIGURE_DEPENDS
        ${dir}/*.cpp ${dir}/*.h ${dir}/*.ui ${dir}/*.qrc)
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# quelvo_folder_library(NAME DIR [QT comps...] [LINKS libs...])
# Creates a static library from DIR when DIR holds sources; NAME_FOUND tells the caller.
function(quelvo_folder_library name dir)
    cmake_parse_arguments(arg "" "" "QT;LINKS" ${ARGN})
    quelvo_folder_sources(files ${dir})
    list(FILTER files EXCLUDE REGEX "/main\\.cpp$")
    if(NOT files)
        return()
    endif()
    add_library(${name} STATIC ${files})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    foreach(comp IN LISTS arg_QT)
        target_link_libraries(${name} PUBLIC Qt6::${comp})
    endforeach()
    foreach(lib IN LISTS arg_LINKS)
        if(TARGET ${lib})
            target_link_libraries(${name} PUBLIC ${lib})
        endif()
    endforeach()
endfunction()

# quelvo_program_core(NAME libs...): an INTERFACE target gathering the folder libraries that
# exist, so programs and tests link one name while folders come and go.
function(quelvo_program_core name)
    add_library(${name} INTERFACE)
    foreach(lib IN LISTS ARGN)
        if(TARGET ${lib})
            target_link_libraries(${name} INTERFACE ${lib})
        endif()
    endforeach()
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()
