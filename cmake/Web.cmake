# The WebAssembly build (emcmake, Debian's emscripten). The host's /usr/include
# must stay off the include path, or its x86-64 headers would be taken for
# wasm ones: glm and stb are header-only, so each gets a folder of its own
# that links to just that library.
set(fw_web_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${fw_web_include})
foreach(lib glm stb)
    if(NOT EXISTS ${fw_web_include}/${lib})
        file(CREATE_LINK /usr/include/${lib} ${fw_web_include}/${lib} SYMBOLIC)
    endif()
endforeach()
add_library(fw_web_headers INTERFACE)
target_include_directories(fw_web_headers SYSTEM INTERFACE ${fw_web_include})
add_library(glm::glm ALIAS fw_web_headers)

# The browser keeps saves in its own storage: the SQLite store stays out.
function(fw_web_engine target)
    set_source_files_properties(${PROJECT_SOURCE_DIR}/engine/platform/SqlitePreferenceStore.cpp
        TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
    target_link_libraries(${target} PUBLIC fw_web_headers)
endfunction()
# emcc's -Os adds -fno-inline-functions, which leaves even one-line helpers
# (glm's operators, std::min, the layout's getters) as calls: a frame of the
# game ran about 2.5x slower than with them inlined, for 37 KB less gzipped
# download. A MinSizeRel tree gets inlining back (scripts/setup-web.sh builds
# Release, quicker still).
add_compile_options($<$<CONFIG:MinSizeRel>:-finline-functions>)
# The coroutine shim takes <experimental/coroutine> here, which clang 14 warns is going away.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The web tests (app/web) run under node through CMAKE_CROSSCOMPILING_EMULATOR;
# ctest finds them from the top of the tree.
if(FW_BUILD_TESTS)
    enable_testing()
endif()
