# The functions that the build is made of.

# glob_sources(<variable> <folder> [EXCLUDE <regex>]): the .cpp files below a folder of the tree.
function(glob_sources variable folder)
  cmake_parse_arguments(ARG "" EXCLUDE "" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
       ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX ${ARG_EXCLUDE})
  endif()
  list(TRANSFORM sources PREPEND ${PROJECT_SOURCE_DIR}/)
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# expose_folder(<target> <folder>): lets the target and its users include "<folder>/...". The root
# of the tree is on no include path, so including a layer that is not linked fails to compile.
function(expose_folder target folder)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# add_layer(<target> <folder> [EXCLUDE <regex>] [USES <targets>...])
function(add_layer target folder)
  cmake_parse_arguments(ARG "" EXCLUDE USES ${ARGN})
  glob_sources(sources ${folder} EXCLUDE "${ARG_EXCLUDE}")
  add_library(${target} STATIC ${sources} ${GENERATED_DIR}/empty.cpp)
  expose_folder(${target} ${folder})
  target_link_libraries(${target} PUBLIC ${ARG_USES} PRIVATE strict)
endfunction()

# add_uefi_image(<target> <driver|application> SOURCES ... USES ...): builds <target>.efi.
function(add_uefi_image target kind)
  cmake_parse_arguments(ARG "" "" "SOURCES;USES" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES SUFFIX .efi)
  target_link_libraries(${target} PRIVATE ${ARG_USES} platform strict)
  if(kind STREQUAL "driver")
    target_link_options(${target} PRIVATE /subsystem:efi_boot_service_driver)
  else()
    target_link_options(${target} PRIVATE /subsystem:efi_application)
  endif()
endfunction()

# add_string_packages(<target> <folder> GUID <guid> LIST <file> [HEADER <file>] [OWN_NAMES]):
# compiles the <language>.txt files of a folder into an HII package list, and the ids' names into
# a header; OWN_NAMES adds each language's own name under one id for every language.
function(add_string_packages target folder)
  cmake_parse_arguments(ARG "OWN_NAMES" "GUID;LIST;HEADER" "" ${ARGN})
  file(GLOB texts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.txt)
  set(tool ${PROJECT_SOURCE_DIR}/tools/strings.py)
  add_custom_command(
    OUTPUT ${ARG_LIST} ${ARG_HEADER}
    COMMAND ${PYTHON} ${tool} ${PROJECT_SOURCE_DIR}/${folder} --guid ${ARG_GUID} --list ${ARG_LIST}
            "$<$<BOOL:${ARG_HEADER}>:--header;${ARG_HEADER}>"
            "$<$<BOOL:${ARG_OWN_NAMES}>:--own-names>"
    DEPENDS ${tool} ${texts}
    COMMAND_EXPAND_LISTS)
  add_custom_target(${target} DEPENDS ${ARG_LIST} ${ARG_HEADER})
endfunction()
