# A string table kept as data: TABLE (KEY<TAB>text lines) becomes, at build
# time, ROWS (the rows of a constant array, included by the library's own
# source) and KEYS (a header of one key constant per row). Both land below
# the build tree's generated/ folder at the given relative paths, which is
# on the target's include path.
function(vek_string_table target)
  cmake_parse_arguments(S "" "TABLE;ROWS;KEYS" "" ${ARGN})
  if(NOT TARGET vek_string_table_gen)
    add_executable(vek_string_table_gen "${CMAKE_SOURCE_DIR}/cmake/StringTableGen.cpp")
    target_compile_options(vek_string_table_gen PRIVATE ${VEK_WARNINGS})
  endif()
  set(out "${CMAKE_BINARY_DIR}/generated")
  string(MAKE_C_IDENTIFIER "VEK_${S_KEYS}" guard)
  string(TOUPPER "${guard}" guard)
  get_filename_component(rows_dir "${out}/${S_ROWS}" DIRECTORY)
  get_filename_component(keys_dir "${out}/${S_KEYS}" DIRECTORY)
  add_custom_command(
    OUTPUT "${out}/${S_ROWS}" "${out}/${S_KEYS}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${rows_dir}" "${keys_dir}"
    COMMAND vek_string_table_gen "${CMAKE_SOURCE_DIR}/${S_TABLE}" "${out}/${S_ROWS}" "${out}/${S_KEYS}" ${guard}
    DEPENDS vek_string_table_gen "${CMAKE_SOURCE_DIR}/${S_TABLE}"
    COMMENT "Generating the string table of ${S_TABLE}"
    VERBATIM)
  target_sources(${target} PRIVATE "${out}/${S_ROWS}" "${out}/${S_KEYS}")
  target_include_directories(${target} PUBLIC "${out}")
endfunction()
