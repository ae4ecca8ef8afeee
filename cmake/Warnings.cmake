# treeline_warnings(target): the project's warning set; warnings are errors.
function(treeline_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()
