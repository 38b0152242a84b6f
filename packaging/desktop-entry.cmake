# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cmake --install (and by CPack): writes the desktop entry with the
# absolute path the program is installed at, known only now, since the prefix
# may be given at install time. Needs grx_bindir (CMAKE_INSTALL_BINDIR),
# grx_entry_in (the template) and grx_entry_out (the file to write).
if(IS_ABSOLUTE "${grx_bindir}")
  set(_program "${grx_bindir}/grx")
else()
  set(_program "${CMAKE_INSTALL_PREFIX}/${grx_bindir}/grx")
endif()
set(_exec "${_program}")
if(NOT _program MATCHES "^[A-Za-z0-9/._+-]+$")
  if(_program MATCHES "[\"`$\\\n]")
    # Would need escaping twice over in the entry: started from PATH instead.
    message(WARNING "The desktop entry starts grx from PATH: ${_program} holds a character it cannot take.")
    set(_program grx)
    set(_exec grx)
  else()
    # A path with blanks or other reserved characters is quoted in Exec.
    set(_exec "\"${_program}\"")
  endif()
endif()
file(READ "${grx_entry_in}" _entry)
string(REPLACE "@TRYEXEC@" "${_program}" _entry "${_entry}")
string(REPLACE "@EXEC@" "${_exec}" _entry "${_entry}")
file(WRITE "${grx_entry_out}" "${_entry}")
