# The board's firmware volume. On Linux it lacks only the driver's image, which is linked in there.

# add_volume_file(<GUID> <file>): a firmware file with one raw section.
macro(add_volume_file guid file)
  list(APPEND volume_arguments --raw ${guid} ${file})
  list(APPEND volume_inputs ${file})
endmacro()

macro(add_logo guid name)
  set(svg ${CMAKE_CURRENT_SOURCE_DIR}/art/${name}.svg)
  add_custom_command(OUTPUT ${OUT}/${name}.bmp
                     COMMAND ${PYTHON} ${TOOLS}/art.py logo ${svg} ${OUT}/${name}.bmp
                     DEPENDS ${TOOLS}/art.py ${svg})
  add_volume_file(${guid} ${OUT}/${name}.bmp)
endmacro()

# What the setup driver reads.
add_logo(7BB28B99-61BB-11D5-9A5D-0090273FC14D boot_logo)
add_logo(63819805-67BB-46EF-AA8D-1524A19A01E4 post_logo)
add_logo(88EAB212-C64F-4DE0-B83C-0DBE614EEACC setup_prompt)
add_volume_file(10131007-9EDD-469F-A07A-6D875C1FF85F ${GENERATED_DIR}/fonts/regular.ttf)
add_volume_file(5C617E2E-B148-41C2-A6BA-886BC6A09420 ${GENERATED_DIR}/fonts/bold.ttf)
add_volume_file(F1D5B606-ABF8-4DD1-93F3-165EFB07C8A1 ${GENERATED_DIR}/fonts/light.ttf)

# What the board reads: the GUI image set, and the files of guids.h.
file(GLOB driver_texts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/strings/*.txt)
add_custom_command(OUTPUT ${OUT}/text_font.bin
                   COMMAND ${PYTHON} ${TOOLS}/text_font.py --output ${OUT}/text_font.bin
                           ${driver_texts} ${form_texts}
                   DEPENDS ${TOOLS}/text_font.py ${driver_texts} ${form_texts})
configure_file(sign_on.txt.in ${OUT}/sign_on.txt @ONLY)

add_volume_file(CC5840D2-D8EA-459E-BAF4-349AC710EBBE ${GENERATED_DIR}/gui_images.bin)
add_volume_file(3B97D5E2-61AF-4C08-B4D3-7E20C9A815F6 ${OUT}/sign_on.txt)
add_volume_file(C58E2A90-4D17-4B6F-A2C5-08F3B7D1E964 ${OUT}/text_font.bin)
add_volume_file(17F4B6C3-E8A2-4D59-9F07-5AC1D3E82B40 ${OUT}/forms.bin)
add_volume_file(E92D70A5-3C6B-48F1-85BE-D4A6197C0F32 ${OUT}/variables.bin)

if(UEFI)
  list(APPEND volume_arguments --driver-image $<TARGET_FILE:setup_driver>)
  list(APPEND volume_inputs setup_driver)
endif()

add_custom_command(
  OUTPUT ${OUT}/volume.fv ${OUT}/volume_layout.h
  COMMAND ${PYTHON} ${TOOLS}/firmware_volume.py --output ${OUT}/volume.fv
          --layout ${OUT}/volume_layout.h
          --driver-name A4C1E07B-52D9-4F36-8B1A-93E6D0F74C28
          --setup-data ${GENERATED_DIR}/setup_data.bin ${volume_arguments}
  DEPENDS ${TOOLS}/firmware_volume.py ${GENERATED_DIR}/setup_data.bin ${volume_inputs})
add_custom_target(board_volume DEPENDS ${OUT}/volume.fv)
add_dependencies(board_volume board_forms fonts gui_images setup_data)
