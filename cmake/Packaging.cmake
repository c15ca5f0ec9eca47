# The release package of the build, made by its "package" target (CPack):
#   cmake --build --preset windows --target package  ->  trevalunda-<version>-windows-x64.zip
#                                                         trevalunda-<version>-windows-x64-demo.zip
#   cmake --build --preset release --target package  ->  trevalunda-<version>-linux-x64.tar.gz
# in the build folder, each with its SHA-256 checksum beside it. The package workflows
# (CMakePresets.json) build only what the packages hold, the target trevalunda_package_content,
# and then run CPack, so that they build no tests.
#
# The package's top folder holds what goes into PRTG's "Custom Sensors\EXEXML" folder: the two
# programs, the settings example, the documentation, the change log and the licence, and in
# examples/ the example profiles and listings, where the sensor never reads them. Copying the
# folder's content over an installation therefore never replaces the installation's own
# settings, profiles or listings. The stand-in RFC libraries, their documentation and the test
# programs are not in it.
#
# The Windows demo package (component "demo") holds what the sensor needs beside it to be tried
# without SAP: the stand-in RFC libraries, the example landscape, profiles and listings, the
# stand-ins' documentation and demo.cmd, which runs the demo's scans in a temporary copy with
# the sensor of the release package.
#
# packaging/<platform>-<processor>[-demo].contents lists what each package holds;
# .ci/check-package compares them.

if(WIN32)
    set(TREVALUNDA_PACKAGE_PLATFORM windows)
    set(package_generator ZIP)
    set(settings_newlines CRLF)  # for Notepad on older Windows versions
    set(TREVALUNDA_DEFAULT_RFC_LIBRARIES "librfc32.dll (the classic library) or sapnwrfc.dll")
    set(TREVALUNDA_EXAMPLE_RFC_LIBRARY "D:\\SAP\\nwrfcsdk\\lib\\sapnwrfc.dll")
    set(TREVALUNDA_LIBRARY_SEARCH
        "in the Windows system folder, never in the working folder or the folders of PATH")
else()
    string(TOLOWER "${CMAKE_SYSTEM_NAME}" TREVALUNDA_PACKAGE_PLATFORM)
    set(package_generator TGZ)
    set(settings_newlines LF)
    set(TREVALUNDA_DEFAULT_RFC_LIBRARIES "librfccm.so (the classic library) or libsapnwrfc.so")
    set(TREVALUNDA_EXAMPLE_RFC_LIBRARY "/opt/sap/nwrfcsdk/lib/libsapnwrfc.so")
    set(TREVALUNDA_LIBRARY_SEARCH
        "where the dynamic loader looks (LD_LIBRARY_PATH, the system's library folders)")
endif()
string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" processor)
if(processor MATCHES "^(x86_64|amd64|x64)$")
    set(processor x64)
endif()
set(TREVALUNDA_PACKAGE_NAME "trevalunda-${PROJECT_VERSION}-${TREVALUNDA_PACKAGE_PLATFORM}-${processor}")

# The settings example, with this platform's default RFC library and line ends. The tests
# check that the sensor takes it, and each of its defaults, as its own.
set(TREVALUNDA_SETTINGS_EXAMPLE "${PROJECT_BINARY_DIR}/packaging/trevalunda.ini.example")
configure_file("${PROJECT_SOURCE_DIR}/packaging/trevalunda.ini.example.in"
    "${TREVALUNDA_SETTINGS_EXAMPLE}" @ONLY NEWLINE_STYLE ${settings_newlines})

# Each package is a component whose files lie below a top folder of the package's name.
set(package_programs trevalunda trevalunda-profile)
set(sensor_folder "${TREVALUNDA_PACKAGE_NAME}")
install(TARGETS ${package_programs} RUNTIME DESTINATION "${sensor_folder}" COMPONENT sensor)
install(FILES
    "${TREVALUNDA_SETTINGS_EXAMPLE}"
    "${PROJECT_SOURCE_DIR}/README.md"
    "${PROJECT_SOURCE_DIR}/CHANGELOG.md"
    "${PROJECT_SOURCE_DIR}/LICENSE"
    DESTINATION "${sensor_folder}" COMPONENT sensor)
# docs/rfcsim.md describes the stand-ins, which only the demo package holds.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/docs/" DESTINATION "${sensor_folder}/docs"
    COMPONENT sensor PATTERN rfcsim.md EXCLUDE)
# Profiles hold stored passwords: on POSIX only their owner may read them.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/examples/installation/"
    DESTINATION "${sensor_folder}/examples" COMPONENT sensor
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE)
set(package_components sensor)

if(WIN32)
    set(demo_folder "${TREVALUNDA_PACKAGE_NAME}-demo")
    set(demo_libraries rfcsim rfcsimnw rfcsimnw_companion)
    list(APPEND package_programs ${demo_libraries})
    # demo.cmd runs under cmd.exe, which reads a script with CR LF line ends reliably.
    configure_file("${PROJECT_SOURCE_DIR}/packaging/demo.cmd.in"
        "${PROJECT_BINARY_DIR}/packaging/demo.cmd" @ONLY NEWLINE_STYLE CRLF)
    # The DLLs; their import libraries belong to no package.
    install(TARGETS ${demo_libraries}
        RUNTIME DESTINATION "${demo_folder}" COMPONENT demo
        ARCHIVE DESTINATION lib COMPONENT import_libraries EXCLUDE_FROM_ALL)
    # The stand-ins of the ICU libraries, beside rfcsimnw.dll in the build folder.
    get_target_property(demo_icu_stand_ins rfcsimnw TREVALUNDA_ICU_STAND_INS)
    list(TRANSFORM demo_icu_stand_ins PREPEND "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/")
    install(FILES
        ${demo_icu_stand_ins}
        "${PROJECT_BINARY_DIR}/packaging/demo.cmd"
        "${PROJECT_SOURCE_DIR}/examples/rfcsim.ini"
        "${PROJECT_SOURCE_DIR}/LICENSE"
        DESTINATION "${demo_folder}" COMPONENT demo)
    install(FILES "${PROJECT_SOURCE_DIR}/docs/rfcsim.md" DESTINATION "${demo_folder}/docs"
        COMPONENT demo)
    install(DIRECTORY "${PROJECT_SOURCE_DIR}/examples/installation/"
        DESTINATION "${demo_folder}/examples" COMPONENT demo
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE)
    list(APPEND package_components demo)
endif()

# What the packages hold, built without the tests by the package workflows, and the stand-in
# that examples/try-package lays beside the packaged sensor.
add_custom_target(trevalunda_package_content)
add_dependencies(trevalunda_package_content ${package_programs} rfcsim)

set(CPACK_GENERATOR ${package_generator})
set(CPACK_PACKAGE_NAME trevalunda)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_FILE_NAME "${TREVALUNDA_PACKAGE_NAME}")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}")
# One archive per component, named after its top folder, which the install rules give.
set(CPACK_COMPONENTS_ALL ${package_components})
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_SENSOR_FILE_NAME "${sensor_folder}")
set(CPACK_ARCHIVE_DEMO_FILE_NAME "${TREVALUNDA_PACKAGE_NAME}-demo")  # Windows only
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
