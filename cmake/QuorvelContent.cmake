# Where the programs find their content, and how they are installed.
#
# The programs compile in no folder: they look from their own folder for
# ../share/quorvel/assets and ../share/quorvel/generated
# (engine/assets/content_folders.h). An installed tree has exactly that
# layout; the build tree repeats it with links (<build>/share/quorvel/assets
# to the source assets, .../generated to the generated content), since every
# program of the build sits one folder below the build's top.

# The project's version, for --version.
add_library(quorvel_version INTERFACE)
target_compile_definitions(quorvel_version INTERFACE QUORVEL_VERSION="${PROJECT_VERSION}")

function(quorvel_content_links)
  get_property(generated GLOBAL PROPERTY QUORVEL_GENERATED_ASSETS_DIR)
  set(share "${CMAKE_BINARY_DIR}/share/quorvel")
  file(MAKE_DIRECTORY "${share}" "${generated}")
  file(CREATE_LINK "${PROJECT_SOURCE_DIR}/assets" "${share}/assets" SYMBOLIC)
  file(CREATE_LINK "${generated}" "${share}/generated" SYMBOLIC)
endfunction()

#   bin/quorvel, bin/quorvel-server, bin/quorvel-cli, bin/quorvel-levelgen
#   share/quorvel/assets/       the shipped data
#   share/quorvel/generated/    the generated atlases, sounds and music
#   share/applications/quorvel.desktop, share/icons/hicolor/128x128/apps/quorvel.png
function(quorvel_install_rules)
  include(GNUInstallDirs)
  get_property(generated GLOBAL PROPERTY QUORVEL_GENERATED_ASSETS_DIR)
  foreach(program quorvel quorvel-server quorvel-cli quorvel-levelgen)
    if(TARGET ${program})
      install(TARGETS ${program} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
    endif()
  endforeach()
  install(DIRECTORY "${PROJECT_SOURCE_DIR}/assets/" DESTINATION "${CMAKE_INSTALL_DATADIR}/quorvel/assets"
          PATTERN "*.py" EXCLUDE)
  install(DIRECTORY "${generated}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/quorvel/generated")
  install(FILES "${PROJECT_SOURCE_DIR}/cmake/quorvel.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
  install(FILES "${generated}/Atlas/Icon.png" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps"
          RENAME quorvel.png)
endfunction()
