# The browser build's game: tq.js and tq.wasm, with the page (index.html, tq_page.js) and
# the data (tq.rhf) copied beside them into TQ_WEB_OUT, the folder a web server serves.
set(TQ_WEB_OUT ${CMAKE_BINARY_DIR}/.. CACHE PATH "The folder the page is assembled in")
add_executable(tq src/app/main.cpp)
target_link_libraries(tq PRIVATE tq_${TQ_FLOOR_BELOW})
set_target_properties(tq PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${TQ_WEB_OUT})
set(TQ_WEB_LIBRARY ${CMAKE_SOURCE_DIR}/src/platform/web/web_host.js)
target_link_options(tq PRIVATE
  # Every wait of the game yields to the browser and comes back where it was.
  -sASYNCIFY -sASYNCIFY_IMPORTS=['web_wait'] -sASYNCIFY_STACK_SIZE=65536
  # The page starts the game once its data is in place, and hears when it ends.
  -sINVOKE_RUN=0 -sEXIT_RUNTIME=1 -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=['callMain','FS','ccall']
  --js-library ${TQ_WEB_LIBRARY})
set_property(TARGET tq APPEND PROPERTY LINK_DEPENDS ${TQ_WEB_LIBRARY})

set(TQ_WEB_PAGE ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/tq_page.js)
set(TQ_WEB_COPIES ${TQ_WEB_OUT}/tq.rhf)
foreach(file ${TQ_WEB_PAGE})
  get_filename_component(name ${file} NAME)
  list(APPEND TQ_WEB_COPIES ${TQ_WEB_OUT}/${name})
endforeach()
add_custom_command(
  OUTPUT ${TQ_WEB_COPIES}
  COMMAND ${CMAKE_COMMAND} -E copy ${TQ_WEB_PAGE} ${TQ_NATIVE_BUILD}/tq.rhf ${TQ_WEB_OUT}
  DEPENDS ${TQ_WEB_PAGE} ${TQ_NATIVE_BUILD}/tq.rhf
  COMMENT "Putting the page and the game's data beside the game")
add_custom_target(tqpage ALL DEPENDS ${TQ_WEB_COPIES})
