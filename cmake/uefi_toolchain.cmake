# x86-64 UEFI. The MinGW target has UEFI's calling convention and image format; only its headers
# are used, none of its libraries.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(UEFI ON)

find_program(CMAKE_AR llvm-ar-19 REQUIRED)
find_program(CMAKE_RANLIB llvm-ranlib-19 REQUIRED)

foreach(language C CXX)
  set(CMAKE_${language}_COMPILER_TARGET x86_64-w64-windows-gnu)
  set(CMAKE_${language}_FLAGS_INIT "-fno-stack-protector -mno-stack-arg-probe -mno-ms-bitfields \
-fno-unwind-tables -fno-asynchronous-unwind-tables -ffunction-sections -fdata-sections")
  set(CMAKE_${language}_LINK_EXECUTABLE "lld-link-19 -lldmingw /nodefaultlib /opt:ref \
/entry:StartImage /timestamp:0 /map:<TARGET>.map <LINK_FLAGS> /out:<TARGET> <OBJECTS> <LINK_LIBRARIES>")
endforeach()
