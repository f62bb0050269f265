# cq_add_layer(<name> [DIR <folder>] [DEPS <targets...>] [QT <components...>])
# Builds the library target cq_<name> (alias cq::<name>) from every .cpp of the folder
# (not its subfolders). The folder defaults to the current source folder.
function(cq_add_layer name)
  cmake_parse_arguments(L "" "DIR" "DEPS" ${ARGN})
  if(NOT L_DIR)
    set(L_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${L_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${L_DIR}/*.h)
  if(sources)
    add_library(cq_${name} STATIC ${sources} ${headers})
    set(scope PUBLIC)
  else()
    # No code yet: an interface target, so that the layers above can already name it.
    add_library(cq_${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  add_library(cq::${name} ALIAS cq_${name})
  target_include_directories(cq_${name} ${scope} ${PROJECT_SOURCE_DIR})
  target_link_libraries(cq_${name} ${scope} ${L_DEPS})
endfunction()

# cq_add_tests(<folder> [DEPS <targets...>])
# One GoogleTest executable per test folder, every .cpp of it, labelled with the folder.
function(cq_add_tests folder)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(exe test_${folder})
  add_executable(${exe} ${sources})
  target_link_libraries(${exe} PRIVATE ${T_DEPS} cq::testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${exe} PRIVATE
    CQ_TESTDATA_DIR="${PROJECT_SOURCE_DIR}/../shared/testdata"
    CQ_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${exe}
    PROPERTIES LABELS ${folder} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 120)
endfunction()
