# treeline_warnings(target): the project's warning set; warnings are errors.
#
# GCC 12 reports a false -Wrestrict inside its own <bits/char_traits.h> when it
# inlines std::string concatenation at -O2/-O3 (GCC bug 105651, fixed in GCC 13):
# there it stays a warning, so a plain Release build of correct code still builds.
function(treeline_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-error=restrict)
  endif()
  if(EMSCRIPTEN)
    # The browser build uses clang, whose -Wall also flags a class's init(...) overloads
    # beside Node::init(): screens add init overloads on purpose.
    target_compile_options(${target} PRIVATE -Wno-overloaded-virtual)
  endif()
endfunction()
