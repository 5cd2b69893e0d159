# cmake --install: the two libraries, the zv program, the public headers, a CMake package
# (find_package(ZentrovaCore) gives ZentrovaCore::Runtime and ZentrovaCore::Lemmatiser) and
# pkg-config files (zentrova-core, zentrova-lemmatiser).
include(CMakePackageConfigHelpers)

set(ZV_PACKAGE_VERSION 7.0.0)
set(ZV_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/ZentrovaCore)

# The public headers: every header of the runtime and of common/ except the *_internal.h
# ones, and the platform headers the runtime's headers show (the types the runtime library
# exports and the plain declarations around them). Installed at their source paths.
file(GLOB_RECURSE zv_runtime_headers CONFIGURE_DEPENDS
  RELATIVE ${PROJECT_SOURCE_DIR}
  ${PROJECT_SOURCE_DIR}/runtime/*.h
  ${PROJECT_SOURCE_DIR}/common/*.h)
list(FILTER zv_runtime_headers EXCLUDE REGEX "_internal\\.h$")
set(zv_platform_public_headers
  platform/export.h platform/types.h platform/callback.h platform/exception.h
  platform/streams.h platform/string_list.h platform/text_file.h platform/ini_file.h
  platform/formatting.h platform/message_box.h platform/char_category.h
  platform/shared_memory.h platform/canvas.h)
set(ZV_PUBLIC_HEADERS ${zv_runtime_headers} ${zv_platform_public_headers}
  lemmatiser/include/zentrova_lemmatiser.h)
foreach(header IN LISTS ZV_PUBLIC_HEADERS)
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${ZV_INSTALL_INCLUDEDIR}/${folder}
    COMPONENT development)
endforeach()

set(zv_installed_targets ZV7GeneralRuntimePack1 zv)
if(TARGET ZV7ZentrovaLemmatiser)
  list(APPEND zv_installed_targets ZV7ZentrovaLemmatiser)
endif()
install(TARGETS ${zv_installed_targets} EXPORT ZentrovaCoreTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(EXPORT ZentrovaCoreTargets NAMESPACE ZentrovaCore:: DESTINATION ${ZV_CMAKE_PACKAGE_DIR})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/ZentrovaCoreConfig.cmake.in
  ${PROJECT_BINARY_DIR}/ZentrovaCoreConfig.cmake
  INSTALL_DESTINATION ${ZV_CMAKE_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ZentrovaCoreConfigVersion.cmake
  VERSION ${ZV_PACKAGE_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/ZentrovaCoreConfig.cmake
  ${PROJECT_BINARY_DIR}/ZentrovaCoreConfigVersion.cmake
  DESTINATION ${ZV_CMAKE_PACKAGE_DIR})

# pkg-config files; paths relative to the .pc file, so a moved tree stays usable.
file(RELATIVE_PATH ZV_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
foreach(pc zentrova-core zentrova-lemmatiser)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
