function(fw_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
        -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Wunused -Woverloaded-virtual
        -Wconversion-null -Wformat=2 -Wimplicit-fallthrough
        # Settings structs are filled with designated initializers that leave defaults out on purpose.
        -Wno-missing-field-initializers
        # g++ 12 reports overlapping copies inside std::string's own code at -O2 and above (a known false report).
        $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
    if(FW_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
