# Installation: `cmake --install build [--prefix DIR]` lays the program out
# the way a Linux desktop expects it (GNUInstallDirs). The language resource
# and the empty picture are built into the program; the examples, the
# desktop entry, icons, file types, AppStream data and the manual page are
# installed beside it.
set(TAGORA_APP_ID org.tagora.Tagora)

install(TARGETS tagora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS tagora-table-reader RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/tagora)
install(FILES ${CMAKE_SOURCE_DIR}/resources/examples/astromed.tgl ${CMAKE_SOURCE_DIR}/resources/examples/dpl.tgl
              ${CMAKE_SOURCE_DIR}/resources/examples/driver.tgl ${CMAKE_SOURCE_DIR}/resources/examples/epl.tgl
              ${CMAKE_SOURCE_DIR}/resources/examples/sato.tgl ${CMAKE_SOURCE_DIR}/resources/examples/tsc.tgl
              ${CMAKE_SOURCE_DIR}/resources/examples/zpl.tgl ${CMAKE_SOURCE_DIR}/resources/examples/records.csv
        DESTINATION ${CMAKE_INSTALL_DATADIR}/tagora/examples)
# The documentation folder is named like the program, as Debian has it.
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/tagora)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/${TAGORA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${TAGORA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${TAGORA_APP_ID}.mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${TAGORA_APP_ID}.xml)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${TAGORA_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Bitmap icons for menus that do not scale SVG, drawn from the one SVG.
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  foreach(size 16 24 32 48 64 128 256)
    set(png ${CMAKE_BINARY_DIR}/icons/${size}/${TAGORA_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${CMAKE_SOURCE_DIR}/packaging/${TAGORA_APP_ID}.svg
      DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${TAGORA_APP_ID}.svg VERBATIM)
    list(APPEND TAGORA_ICON_PNGS ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(tagora_icons ALL DEPENDS ${TAGORA_ICON_PNGS})
else()
  message(STATUS "rsvg-convert not found (librsvg2-bin): only the scalable icon is installed")
endif()

# The manual page, from its scdoc source.
find_program(SCDOC scdoc)
if(SCDOC)
  set(TAGORA_MAN ${CMAKE_BINARY_DIR}/tagora.1)
  add_custom_command(OUTPUT ${TAGORA_MAN}
    COMMAND sh -c "'${SCDOC}' < '${CMAKE_SOURCE_DIR}/doc/tagora.1.scd' > '${TAGORA_MAN}'"
    DEPENDS ${CMAKE_SOURCE_DIR}/doc/tagora.1.scd VERBATIM)
  add_custom_target(tagora_manual ALL DEPENDS ${TAGORA_MAN})
  install(FILES ${TAGORA_MAN} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(STATUS "scdoc not found: the manual page tagora(1) is not built")
endif()
