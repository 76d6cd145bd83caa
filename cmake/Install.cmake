# Installation of the desktop game: the program, its assets (fonts and their licence), the
# desktop entry and the icon in the sizes desktops look for. The icon is drawn by the game's own
# art code at build time (quillory-icon, a tool that links only the art), so nothing drawn
# elsewhere is shipped and relinking the game does not draw the icons again.
include(GNUInstallDirs)

option(QUILLORY_INSTALL_STRIP "cmake --install strips the installed game (the build folder keeps its debug build)" ON)

if(TARGET quillory)
  # As distributions do: the installed program without its debug information (a tenth the size).
  # The binary in the build folder is left as built, for the debugger.
  if(QUILLORY_INSTALL_STRIP)
    install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
  endif()
  install(TARGETS quillory RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The game looks for its assets in ../share/quillory next to its folder, then in the prefix
  # it was configured with.
  install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quillory
          PATTERN "README*" EXCLUDE)
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/quillory.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

  add_executable(quillory-icon src/app/IconMain.cpp)
  target_link_libraries(quillory-icon PRIVATE quillory_art)
  set(QUILLORY_FONT_DIR ${CMAKE_CURRENT_SOURCE_DIR}/assets/fonts)

  set(QUILLORY_ICON_SIZES 48 64 128 256 512)
  set(QUILLORY_ICON_FILES "")
  foreach(size ${QUILLORY_ICON_SIZES})
    set(icon ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/quillory.png)
    add_custom_command(
      OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}
      COMMAND quillory-icon ${QUILLORY_FONT_DIR} ${size} ${icon}
      DEPENDS quillory-icon ${QUILLORY_FONT_DIR}/DejaVuSans.ttf ${QUILLORY_FONT_DIR}/DejaVuSans-Bold.ttf
      COMMENT "Drawing the ${size}x${size} icon"
      VERBATIM)
    list(APPEND QUILLORY_ICON_FILES ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(quillory_icons ALL DEPENDS ${QUILLORY_ICON_FILES})
endif()
