function(treeline_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  if(EMSCRIPTEN)
    # The browser build uses clang, whose -Wall also flags a class's init(...) overloads
    # beside Node::init(): screens add init overloads on purpose.
    target_compile_options(${target} PRIVATE -Wno-overloaded-virtual)
  endif()
endfunction()
