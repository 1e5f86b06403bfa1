# Writes OUTPUT, a header naming the version of the art code: a hash of the
# sources that paint the art. Run as a build step (cmake -P); the header is only
# rewritten when the hash changes, so an unrelated edit rebuilds nothing.
file(GLOB_RECURSE art_sources
    ${SOURCE_DIR}/content/*.cpp ${SOURCE_DIR}/content/*.h
    ${SOURCE_DIR}/engine/render/*.cpp ${SOURCE_DIR}/engine/render/*.h)
list(SORT art_sources)
set(all "")
foreach(source IN LISTS art_sources)
    file(SHA256 ${source} one)
    file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
    string(APPEND all "${name} ${one}\n")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 version)
set(text "#pragma once\n// Made by cmake/ArtVersion.cmake from the sources that paint the art.\n#define FW_ART_VERSION \"${version}\"\n")
if(EXISTS ${OUTPUT})
    file(READ ${OUTPUT} old)
else()
    set(old "")
endif()
if(NOT old STREQUAL text)
    file(WRITE ${OUTPUT} "${text}")
endif()
