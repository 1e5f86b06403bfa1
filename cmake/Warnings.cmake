function(fw_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
        -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Wunused -Woverloaded-virtual
        -Wconversion-null -Wnull-dereference -Wformat=2 -Wimplicit-fallthrough)
    if(FW_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
