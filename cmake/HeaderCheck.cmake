# cq_add_header_check(<target> FOLDERS <folders...> DEPS <targets...>)
# An object library of one translation unit, written at configure time, that includes every
# header of the folders and their sub-folders, in path order. Two headers that cannot be
# included together (an enumeration or a class defined twice, a clashing name) so break the
# normal build, not the first file that happens to need both. The headers are globbed with
# CONFIGURE_DEPENDS: a new header takes part without an edit here. DEPS give the include
# folders and definitions the headers need (Qt Widgets for the ui/ folders).
function(cq_add_header_check target)
  cmake_parse_arguments(H "" "" "FOLDERS;DEPS" ${ARGN})
  set(patterns)
  foreach(folder IN LISTS H_FOLDERS)
    list(APPEND patterns ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  endforeach()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${patterns})
  list(SORT headers)
  string(JOIN ", " folders ${H_FOLDERS})
  set(content "// Written by cmake/HeaderCheck.cmake: every header of ${folders} at once.\n")
  foreach(header IN LISTS headers)
    string(APPEND content "#include \"${header}\"\n")
  endforeach()
  # Rewritten only when the list changes, so a configure run alone recompiles nothing.
  set(unit ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
  file(CONFIGURE OUTPUT ${unit} CONTENT "${content}" @ONLY)
  add_library(${target} OBJECT ${unit})
  target_link_libraries(${target} PRIVATE ${H_DEPS})
  # Compiling is the check; nothing here is used at run time, so moc has nothing to do.
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()
