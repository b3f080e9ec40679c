# varnoque_module(NAME DEPS...): a shared library of every .cpp/.h/.qrc below the current source folder.
function(varnoque_module name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER sources EXCLUDE REGEX "\\.h$")
  if(NOT sources)
    # An area with no code yet is an empty interface, so that the others still link.
    add_library(varnoque_${name} INTERFACE)
    target_include_directories(varnoque_${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(varnoque_${name} INTERFACE ${ARGN})
    return()
  endif()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(varnoque_${name} SHARED ${sources} ${headers})
  target_include_directories(varnoque_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(varnoque_${name} PUBLIC ${ARGN})
  target_compile_definitions(varnoque_${name} PRIVATE
    VARNOQUE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()

# varnoque_test(NAME SOURCE LIBS...): one QtTest executable, run offscreen in a sandbox of its own.
function(varnoque_test name source)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE varnoque_testsupport Qt6::Test ${ARGN})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VARNOQUE_TEMPLATE_DB=${VARNOQUE_TEMPLATE_DB}"
    TIMEOUT 300)
  add_dependencies(${name} template_db)
endfunction()

# Every tests/<area>/test_*.cpp becomes a test linked with the given libraries.
function(varnoque_tests_in_folder)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  foreach(src ${tests})
    get_filename_component(base ${src} NAME_WE)
    get_filename_component(area ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    varnoque_test(${area}_${base} ${src} ${ARGN})
  endforeach()
endfunction()
