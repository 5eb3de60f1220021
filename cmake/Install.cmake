# `cmake --install BUILD --prefix DIR`: the programs with their libraries and resources in DIR/lib/zelkara
# (a program finds its resources, libraries and WebKit extension beside it), the command DIR/bin/Zelkara,
# the desktop entry and the application icon below DIR/share.
set(ZK_INSTALL_PROGRAM_DIR lib/zelkara)
set(zk_installed_targets Zelkara ZKWLauncher TavrikAuthorization zk_base zk_net zk_sql zk_security zk_ui zk_web zk_sys
  zk_desktop)
set_target_properties(${zk_installed_targets} PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS ${zk_installed_targets}
  RUNTIME DESTINATION ${ZK_INSTALL_PROGRAM_DIR} LIBRARY DESTINATION ${ZK_INSTALL_PROGRAM_DIR})
install(TARGETS zk_web_extension LIBRARY DESTINATION ${ZK_INSTALL_PROGRAM_DIR}/webkit-extensions)
# The artwork's sources and the icon theme files are not bundle resources.
install(DIRECTORY resources/ DESTINATION ${ZK_INSTALL_PROGRAM_DIR}/resources
  PATTERN artwork EXCLUDE PATTERN icons EXCLUDE)
install(DIRECTORY resources/icons/ DESTINATION share/icons)
# The cache files built from the schema scripts (apple_shared_libraries/CMakeLists.txt).
install(DIRECTORY ${ZK_GENERATED_RESOURCES_DIR}/ DESTINATION ${ZK_INSTALL_PROGRAM_DIR}/resources)
# The command and the desktop entry name the installed program by its absolute path, known at install time.
set(zk_desktop_template ${PROJECT_SOURCE_DIR}/zkcloud_mac/Zelkara.desktop.in)
install(CODE "
  set(prefix \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  if(CMAKE_INSTALL_PREFIX MATCHES \"[\\\"\\\\\\\\`$%]\")
    message(FATAL_ERROR \"the prefix \${CMAKE_INSTALL_PREFIX} holds a character a desktop entry's Exec line cannot carry\")
  endif()
  file(MAKE_DIRECTORY \"\${prefix}/bin\")
  file(CREATE_LINK ../${ZK_INSTALL_PROGRAM_DIR}/Zelkara \"\${prefix}/bin/Zelkara\" SYMBOLIC)
  message(STATUS \"Installing: \${prefix}/bin/Zelkara\")
  set(ZK_DESKTOP_EXEC \"\\\"\${CMAKE_INSTALL_PREFIX}/bin/Zelkara\\\"\")
  configure_file(\"${zk_desktop_template}\" \"\${prefix}/share/applications/Zelkara.desktop\" @ONLY)
  message(STATUS \"Installing: \${prefix}/share/applications/Zelkara.desktop\")
")
