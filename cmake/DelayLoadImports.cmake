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
set(NORVIK_DELAY_IMPORT_WORK ${NORVIK_DELAY_IMPORT_FOLDER}/made)
file(MAKE_DIRECTORY ${NORVIK_DELAY_IMPORT_WORK})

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

function(norvik_delay_import_library name out)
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
  set(def ${NORVIK_DELAY_IMPORT_WORK}/${name}.def)
  file(WRITE ${def} "LIBRARY \"${dll}\"\nEXPORTS\n${exports}\n")
  # --kill-at: the DLL exports the names without their @N.
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(kill_at --kill-at)
  endif()
  set(made ${NORVIK_DELAY_IMPORT_WORK}/lib${name}.a)
  execute_process(COMMAND ${CMAKE_DLLTOOL} --input-def ${def} --dllname ${dll} ${kill_at} --output-delaylib ${made}
    WORKING_DIRECTORY ${NORVIK_DELAY_IMPORT_WORK} COMMAND_ERROR_IS_FATAL ANY)
  # ld leaves out an import library's jump stub when no code calls the function by its
  # name, as callers declared dllimport go through __imp_NAME instead. A delay-load
  # __imp_NAME slot starts out pointing into that stub, so such a first call would jump
  # to address 0 (binutils bug 14339). Marked as data, the stubs are not taken for jump
  # stubs; they still land in the program's executable .text.
  execute_process(COMMAND ${CMAKE_OBJCOPY} --rename-section ".text=.text\$delay,contents,alloc,load,readonly,data"
    ${made} COMMAND_ERROR_IS_FATAL ANY)
  # Every program relinks when one changes, so an unchanged one keeps its time.
  set(library ${NORVIK_DELAY_IMPORT_FOLDER}/lib${name}.a)
  file(COPY_FILE ${made} ${library} ONLY_IF_DIFFERENT)
  set(${out} ${library} PARENT_SCOPE)
endfunction()

set(libraries "")
foreach(name IN LISTS NORVIK_DELAY_LOADED_LIBRARIES)
  norvik_delay_import_library(${name} library)
  list(APPEND libraries ${library})
endforeach()
# Every target gets the folder first in the search and the libraries as link
# dependencies, which the linker's -lNAME does not give it.
add_library(norvik_delay_imports INTERFACE)
target_link_options(norvik_delay_imports INTERFACE -L${NORVIK_DELAY_IMPORT_FOLDER})
set_property(TARGET norvik_delay_imports PROPERTY INTERFACE_LINK_DEPENDS ${libraries})
link_libraries(norvik_delay_imports)
