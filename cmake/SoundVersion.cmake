# Writes OUTPUT, a header naming the version of the sound code: a hash of the
# sources that synthesise the sounds and of the compiler that built them (its
# floating point decides the samples). Run as a build step (cmake -P); the header
# is only rewritten when the hash changes, so an unrelated edit rebuilds nothing.
file(GLOB_RECURSE sound_sources
    ${SOURCE_DIR}/content/audio/*.cpp ${SOURCE_DIR}/content/audio/*.h
    ${SOURCE_DIR}/engine/audio/AudioClip.cpp ${SOURCE_DIR}/engine/audio/AudioClip.h)
list(SORT sound_sources)
set(all "${COMPILER} ${FLAVOUR}\n")
foreach(source IN LISTS sound_sources)
    file(SHA256 ${source} one)
    file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
    string(APPEND all "${name} ${one}\n")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 version)
set(text "#pragma once\n// Made by cmake/SoundVersion.cmake from the sources that synthesise the sounds.\n#define FW_SOUND_VERSION \"${version}\"\n")
if(EXISTS ${OUTPUT})
    file(READ ${OUTPUT} old)
else()
    set(old "")
endif()
if(NOT old STREQUAL text)
    file(WRITE ${OUTPUT} "${text}")
endif()
