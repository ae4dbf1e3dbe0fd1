# The libraries that the driver calls: freetype, png, zlib, lzma and uthash.
#
# Debian's prebuilt archives are Linux objects, so the libraries are compiled here from Debian's
# sources, with the same options for the firmware and for the host. None of their code is kept in
# this repository; cmake/third_party/ holds our configuration of them.

execute_process(
  COMMAND "${PROJECT_SOURCE_DIR}/scripts/fetch-sources" "${THIRD_PARTY_DIR}" freetype libpng1.6
  COMMAND_ERROR_IS_FATAL ANY)

set(third_party_config "${CMAKE_CURRENT_LIST_DIR}/third_party")

function(add_third_party_library name folder)
  list(TRANSFORM ARGN PREPEND "${folder}/")
  add_library(${name} STATIC ${ARGN})
  target_compile_options(${name} PRIVATE -w -O2 -fno-sanitize=undefined)
  # The C runtime is linked in, not imported from a DLL, and there is no stack unwinder.
  target_compile_definitions(${name} PUBLIC __USE_MINGW_SETJMP_NON_SEH _CRTIMP=)
endfunction()

# Copies files that a -dev package keeps in /usr/include, which the firmware build must not search.
function(stage_installed_files name)
  foreach(file IN LISTS ARGN)
    get_filename_component(leaf "${file}" NAME)
    configure_file("/usr/include/${file}" "${CMAKE_BINARY_DIR}/staged/${name}/${leaf}" COPYONLY)
  endforeach()
endfunction()

# FreeType: TrueType outlines, the antialiasing rasteriser and the stroker.
set(folder "${THIRD_PARTY_DIR}/freetype")
add_third_party_library(freetype "${folder}/src"
  base/ftbase.c base/ftbitmap.c base/ftdebug.c base/ftglyph.c base/ftinit.c base/ftstroke.c
  base/ftsystem.c sfnt/sfnt.c smooth/smooth.c truetype/truetype.c)
target_include_directories(freetype SYSTEM PUBLIC "${third_party_config}" "${folder}/include")
target_compile_definitions(freetype PRIVATE FT2_BUILD_LIBRARY)

# zlib: inflate and the checksums. FreeType's source package carries exactly that part of it.
set(folder "${THIRD_PARTY_DIR}/freetype/src/gzip")
add_third_party_library(zlib "${folder}" adler32.c crc32.c inffast.c inflate.c inftrees.c zutil.c)
target_include_directories(zlib SYSTEM PUBLIC "${folder}")
target_compile_definitions(zlib PRIVATE ft_memcpy=memcpy ft_memcmp=memcmp ft_memset=memset)

# libpng: the read side.
set(folder "${THIRD_PARTY_DIR}/libpng1.6")
add_third_party_library(png "${folder}"
  png.c pngerror.c pngget.c pngmem.c pngread.c pngrio.c pngrtran.c pngrutil.c pngset.c pngtrans.c)
target_include_directories(png SYSTEM PUBLIC "${third_party_config}" "${folder}")
target_link_libraries(png PRIVATE zlib)

# The LZMA SDK's decoder: <LzmaDec.h>. On a PE target its Types.h wants one typedef of windows.h.
set(folder "${CMAKE_BINARY_DIR}/staged/lzma")
stage_installed_files(lzma lzma/LzmaDec.c lzma/LzmaDec.h lzma/Types.h)
file(CONFIGURE OUTPUT "${folder}/windows.h" CONTENT "typedef unsigned long DWORD;\n")
add_third_party_library(lzma "${folder}" LzmaDec.c)
target_include_directories(lzma SYSTEM PUBLIC "${folder}")

# uthash: <uthash.h>.
stage_installed_files(uthash uthash.h)
add_library(uthash INTERFACE)
target_include_directories(uthash SYSTEM INTERFACE "${CMAKE_BINARY_DIR}/staged/uthash")
target_compile_options(uthash INTERFACE "-Duthash_fatal(message)=abort()")
