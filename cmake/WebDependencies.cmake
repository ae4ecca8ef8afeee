# The browser build has only what ships with emscripten. The two libraries the
# game reads its data with come from elsewhere:
#   XML         our own reader with the tinyxml2 interface (engine/web/compat)
#   MessagePack Debian's msgpack-cxx, header-only, its headers alone put on the
#               include path (never the rest of /usr/include, which is the host's libc)
add_library(treeline_web_xml STATIC ${PROJECT_SOURCE_DIR}/engine/web/compat/tinyxml2.cpp)
target_include_directories(treeline_web_xml SYSTEM PUBLIC ${PROJECT_SOURCE_DIR}/engine/web/compat)
treeline_warnings(treeline_web_xml)
add_library(PkgConfig::TINYXML2 ALIAS treeline_web_xml)

set(treeline_msgpack_dir ${CMAKE_BINARY_DIR}/msgpack-include)
file(MAKE_DIRECTORY ${treeline_msgpack_dir})
foreach(entry IN ITEMS msgpack msgpack.hpp)
  if(NOT EXISTS /usr/include/${entry})
    message(FATAL_ERROR "the browser build needs Debian's libmsgpack-cxx-dev (/usr/include/${entry})")
  endif()
  file(CREATE_LINK /usr/include/${entry} ${treeline_msgpack_dir}/${entry} SYMBOLIC)
endforeach()
add_library(msgpackc-cxx INTERFACE)
target_include_directories(msgpackc-cxx SYSTEM INTERFACE ${treeline_msgpack_dir})
target_compile_definitions(msgpackc-cxx INTERFACE MSGPACK_NO_BOOST)
