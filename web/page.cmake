# The page: the game's libraries linked with the browser's entry point into build-web/, beside the
# page it runs in and the packed fonts the client draws its text with.
add_executable(carpark web/main.cpp)
target_link_libraries(carpark PRIVATE carpark_lib carpark_client)
set_target_properties(carpark PROPERTIES OUTPUT_NAME index SUFFIX .html RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
set(fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf)
set(preload)
foreach(font ${fonts})
  list(APPEND preload "SHELL:--preload-file ${font}@${font}")
endforeach()
target_link_options(carpark PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=FS -sMINIFY_HTML=0 -lidbfs.js -lGL
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html" ${preload})
set_property(TARGET carpark APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/shell.html)

# The text rules' cases, run under Node by `make web-test`.
add_executable(carpark_unicode_test web/unicode_rules_test.cpp)
target_link_libraries(carpark_unicode_test PRIVATE carpark_lib)
set_target_properties(carpark_unicode_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
