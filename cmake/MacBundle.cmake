# On the Mac, Branwick is built as Branwick.app: an Info.plist with the bundle identifier, the project's
# version and the minimum macOS, the icon, and the plister archive in Contents/Resources, where the
# installer takes it from when no other download location was configured. Elsewhere this does nothing.
function(branwick_make_mac_bundle target)
    if(NOT APPLE)
        return()
    endif()
    set(icon ${PROJECT_SOURCE_DIR}/src/app/macos/Branwick.icns)
    set_source_files_properties(${icon} ${BRANWICK_PLISTER_ARCHIVE} PROPERTIES
        MACOSX_PACKAGE_LOCATION Resources)
    set_source_files_properties(${BRANWICK_PLISTER_ARCHIVE} PROPERTIES GENERATED TRUE)
    target_sources(${target} PRIVATE ${icon} ${BRANWICK_PLISTER_ARCHIVE})
    add_dependencies(${target} plister_archive)
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME Branwick
        MACOSX_BUNDLE TRUE
        MACOSX_BUNDLE_INFO_PLIST ${PROJECT_SOURCE_DIR}/src/app/macos/Info.plist.in
        MACOSX_BUNDLE_BUNDLE_NAME Branwick
        MACOSX_BUNDLE_EXECUTABLE_NAME Branwick
        MACOSX_BUNDLE_GUI_IDENTIFIER org.branwick.Branwick
        MACOSX_BUNDLE_ICON_FILE Branwick.icns
        MACOSX_BUNDLE_SHORT_VERSION_STRING ${PROJECT_VERSION}
        MACOSX_BUNDLE_BUNDLE_VERSION ${PROJECT_VERSION}
        MACOSX_BUNDLE_COPYRIGHT "Branwick's authors")
endfunction()
