# Warnings on our own code only; Qt's and GoogleTest's headers are system headers. They become
# errors with VARNEX_WERROR (our scripts and CI turn it on), never in a user's or packager's build.
option(VARNEX_WERROR "Treat compiler warnings in our own code as errors" OFF)
function(varnex_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Wcast-align -Woverloaded-virtual
                                           -Wnull-dereference -Wformat=2)
  # GCC 12 at -O3 takes "literal" + std::string inside libstdc++ for a copy between overlapping
  # buffers ("accessing 9223372036854775809 or more bytes"), a false alarm that says nothing
  # about our code. Other levels keep the warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    if(CMAKE_CXX_FLAGS MATCHES "-O3")
      target_compile_options(${target} PRIVATE -Wno-restrict)
    else()
      target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-restrict>)
    endif()
  endif()
  if(VARNEX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
