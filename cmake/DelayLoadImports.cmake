# Windows resolves a program's imports before its first instruction runs, and
# looks for any DLL that is not one of its KnownDLLs in the program's own folder
# first: for an installer that is usually Downloads, where anyone can leave a
# DLL of such a name. So every system DLL outside KnownDLLs that the programs
# and their libraries link is delay-loaded: loaded at the first call into it,
# which comes after the entry point has limited the search to System32
# (SetDefaultDllDirectories). A new library on a link line that is not listed
# here shows up in the imports check of the build (tests/build).
#
# MinGW's import library of each is made anew as a delay-load one, with the
# same functions, into a folder that the linker searches before MinGW's own:
# every -lNAME then takes it, also those that curl's and libzip's packages ask
# for and the standard libraries that CMake adds.
#
# If a DLL cannot be loaded or lacks a function, the delay-load helper raises
# an exception at that call. These DLLs ship with every Windows the program
# supports, so no failure hook handles that.
#
# binutils' 64-bit stub in front of the helper keeps only the integer argument
# registers; none of these DLLs has a function with a floating-point argument.
set(NORVIK_DELAY_LOADED_LIBRARIES
  bcrypt crypt32 iphlpapi oleacc secur32 uxtheme version winhttp winmm winspool wintrust)

set(NORVIK_DELAY_IMPORT_FOLDER ${CMAKE_BINARY_DIR}/delay-imports)
file(MAKE_DIRECTORY ${NORVIK_DELAY_IMPORT_FOLDER})

# The functions that MinGW's import library of `name` names, as a .def file's
# EXPORTS lines; on 32-bit x86 a function keeps its stdcall @N (with which the
# callers refer to it) and loses the C symbol's leading underscore.
function(norvik_exported_functions import_library out)
  execute_process(COMMAND ${CMAKE_NM} --defined-only --format=posix ${import_library}
    OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" lines "${symbols}")
  set(functions "")
  foreach(line IN LISTS lines)
    # Each function has a code thunk (T) besides its __imp_ pointer.
    if(line MATCHES "^([^ ]+) T ")
      set(symbol ${CMAKE_MATCH_1})
      if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        string(REGEX REPLACE "^_" "" symbol ${symbol})
      endif()
      list(APPEND functions ${symbol})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES functions)
  list(SORT functions)
  set(${out} ${functions} PARENT_SCOPE)
endfunction()

function(norvik_delay_import_library name)
  execute_process(COMMAND ${CMAKE_C_COMPILER} -print-file-name=lib${name}.a
    OUTPUT_VARIABLE import_library OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(NOT IS_ABSOLUTE ${import_library})
    message(FATAL_ERROR "the toolchain has no import library lib${name}.a")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${import_library})
  execute_process(COMMAND ${CMAKE_DLLTOOL} --identify ${import_library}
    OUTPUT_VARIABLE dll OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  norvik_exported_functions(${import_library} functions)
  list(JOIN functions "\n" exports)
  set(def ${NORVIK_DELAY_IMPORT_FOLDER}/${name}.def)
  file(WRITE ${def} "LIBRARY \"${dll}\"\nEXPORTS\n${exports}\n")
  # --kill-at: the DLL exports the names without their @N.
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(kill_at --kill-at)
  endif()
  execute_process(COMMAND ${CMAKE_DLLTOOL} --input-def ${def} --dllname ${dll} ${kill_at}
    --output-delaylib ${NORVIK_DELAY_IMPORT_FOLDER}/lib${name}.a
    WORKING_DIRECTORY ${NORVIK_DELAY_IMPORT_FOLDER} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

foreach(name IN LISTS NORVIK_DELAY_LOADED_LIBRARIES)
  norvik_delay_import_library(${name})
endforeach()
add_link_options(-L${NORVIK_DELAY_IMPORT_FOLDER})
