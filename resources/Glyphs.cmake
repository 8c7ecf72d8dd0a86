# The button glyphs and the window icon as PNG at 1x and 2x, rendered from
# their SVG at build time and put next to it in the resources (":/edit.png",
# ":/edit@2x.png"). The SVG stays the source, and serves every other scale,
# and all scales where the renderer cannot run on the build machine.
if(CMAKE_CROSSCOMPILING)
    return()
endif()
add_executable(render_glyph ${CMAKE_CURRENT_LIST_DIR}/RenderGlyph.cpp)
set_target_properties(render_glyph PROPERTIES AUTOMOC OFF)
target_link_libraries(render_glyph PRIVATE Qt6::Gui Qt6::Svg)
noteria_warnings(render_glyph)

file(GLOB NOTERIA_GLYPH_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.svg)
list(FILTER NOTERIA_GLYPH_SOURCES EXCLUDE REGEX "/about-[^/]*\\.svg$")   # the about box draws its pictures large
set(NOTERIA_GLYPHS)
set(glyph_folder ${CMAKE_CURRENT_BINARY_DIR}/glyphs)
foreach(svg IN LISTS NOTERIA_GLYPH_SOURCES)
    get_filename_component(name ${svg} NAME_WE)
    add_custom_command(OUTPUT ${glyph_folder}/${name}.png ${glyph_folder}/${name}@2x.png
        COMMAND ${CMAKE_COMMAND} -E make_directory ${glyph_folder}
        COMMAND render_glyph ${svg} ${glyph_folder}/${name}.png ${glyph_folder}/${name}@2x.png
        DEPENDS render_glyph ${svg}
        COMMENT "Rendering ${name}.svg to PNG" VERBATIM)
    list(APPEND NOTERIA_GLYPHS ${glyph_folder}/${name}.png ${glyph_folder}/${name}@2x.png)
endforeach()
qt_add_resources(noteria_board "glyphs" PREFIX "/" BASE ${glyph_folder} FILES ${NOTERIA_GLYPHS})
