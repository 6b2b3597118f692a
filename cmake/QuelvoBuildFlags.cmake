# The flags every target of ours is built with: the warnings, -Werror when asked for, and the
# sanitizers when asked for. They sit on one interface target that quelvo_apply_build_flags()
# links into every library and program once all folders are read, so a folder's own
# CMakeLists.txt never has to remember them.

option(QUELVO_WERROR "Treat compiler warnings as errors (CI turns this on)" OFF)
option(QUELVO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

add_library(quelvo_build_flags INTERFACE)
if(MSVC)
    target_compile_options(quelvo_build_flags INTERFACE /W4 $<$<BOOL:${QUELVO_WERROR}>:/WX>)
else()
    target_compile_options(quelvo_build_flags INTERFACE -Wall -Wextra -Wpedantic -Wshadow
        $<$<BOOL:${QUELVO_WERROR}>:-Werror>)
endif()

if(QUELVO_SANITIZE)
    if(MSVC)
        # MSVC has AddressSanitizer only.
        target_compile_options(quelvo_build_flags INTERFACE /fsanitize=address)
    else()
        # Undefined behaviour stops the program, so a test that meets it fails instead of
        # printing a line nobody reads.
        set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined)
        target_compile_options(quelvo_build_flags INTERFACE ${sanitizers}
            -fno-omit-frame-pointer)
        target_link_options(quelvo_build_flags INTERFACE ${sanitizers})
    endif()
endif()

# Appends to out every target defined in dir and in the folders below it.
function(quelvo_targets_below out dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        quelvo_targets_below(below ${subdir})
        list(APPEND targets ${below})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Links quelvo_build_flags into every library and program of the project. Called last in the
# top-level CMakeLists.txt, when every folder has defined its targets.
function(quelvo_apply_build_flags)
    quelvo_targets_below(targets ${CMAKE_SOURCE_DIR})
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
            target_link_libraries(${target} PRIVATE quelvo_build_flags)
        endif()
    endforeach()
endfunction()
