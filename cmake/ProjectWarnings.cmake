# Warnings on our own code only; Qt's and GoogleTest's headers are system headers. They become
# errors with VARNEX_WERROR (our scripts and CI turn it on), never in a user's or packager's build.
option(VARNEX_WERROR "Treat compiler warnings in our own code as errors" OFF)
function(varnex_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Wcast-align -Woverloaded-virtual
                                           -Wnull-dereference -Wformat=2)
  if(VARNEX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
