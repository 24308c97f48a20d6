# Run at install time: writes the desktop entry with Exec naming the installed program, then
# installs it. QMX_DESKTOP_IN and QMX_DESKTOP_OUT are set by the install step before this.
set(QMX_EXEC "${CMAKE_INSTALL_PREFIX}/bin/QmxMgr")
if(NOT QMX_EXEC MATCHES [[^[A-Za-z0-9/._+-]+$]])
  # A path with spaces or other reserved characters goes in double quotes, with \ " ` $ escaped
  # by a backslash; then every backslash is doubled once more for the value's own escapes.
  string(REGEX REPLACE [[([\"`$])]] [[\\\1]] QMX_EXEC "${QMX_EXEC}")
  string(REPLACE [[\]] [[\\]] QMX_EXEC "${QMX_EXEC}")
  set(QMX_EXEC "\"${QMX_EXEC}\"")
endif()
configure_file("${QMX_DESKTOP_IN}" "${QMX_DESKTOP_OUT}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE FILES "${QMX_DESKTOP_OUT}")
