# The release folder: what a user unpacks, collected in one folder of the
# build (release/kobu): the client kobu.exe with its resources linked in,
# the skin engine qmSkin.dll and the skins folder, the card pictures
# jncardres.dll, the stand-in hall kobu_hall.exe, and kobu.ini with the
# deployment's keys (the server's from tools/server/kobu_server.ini, the
# hall's from kobu.ini.in). Built by default in the Windows configurations.
set(YAT_RELEASE_DIR ${CMAKE_BINARY_DIR}/release/kobu CACHE INTERNAL "the release folder")

file(STRINGS ${CMAKE_SOURCE_DIR}/tools/server/kobu_server.ini server_key_line REGEX "^Key=")
string(REGEX REPLACE "^Key=([0-9A-Fa-f]+).*" "\\1" YAT_RELEASE_SERVER_KEY "${server_key_line}")
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/kobu.ini.in ${CMAKE_CURRENT_BINARY_DIR}/kobu.ini @ONLY NEWLINE_STYLE CRLF)

add_custom_target(kobu_release ALL
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${YAT_RELEASE_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${YAT_RELEASE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:kobu> $<TARGET_FILE:qmSkin> $<TARGET_FILE:jncardres>
          $<TARGET_FILE:kobu_hall> ${CMAKE_CURRENT_BINARY_DIR}/kobu.ini ${YAT_RELEASE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${YAT_SKINS_DIR} ${YAT_RELEASE_DIR}/skins
  COMMENT "The release folder ${YAT_RELEASE_DIR}")
add_dependencies(kobu_release kobu kobu_hall qmSkin jncardres yat_skins)
