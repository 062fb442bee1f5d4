# Installed layout (cmake --install, and the Debian package through CPack):
#
#   <prefix>/bin/                     kestrova, kestrova-cli
#   <prefix>/lib/kestrova/            our shared libraries (private: no headers, no SONAME users)
#   <prefix>/lib/kestrova/plugins/    the node-kind plug-ins
#   <prefix>/share/kestrova/          read-only payload: translations, config.xml,
#                                     PluginConfig.xml, installer.ini, demo/
#   <prefix>/share/{applications,metainfo,mime,icons,man,bash-completion}/
#
# Every installed binary finds its libraries through an $ORIGIN-relative RUNPATH, so the tree
# works wherever it is unpacked. The build tree keeps its own absolute RUNPATH; `cmake --install`
# replaces it. KAppPaths derives the payload and plug-in directories from the executable's
# directory with the same relative paths (passed in as compile definitions below).

set(KESTROVA_INSTALL_BINDIR "bin")
set(KESTROVA_INSTALL_LIBDIR "lib/kestrova")
set(KESTROVA_INSTALL_PLUGINDIR "lib/kestrova/plugins")
set(KESTROVA_INSTALL_DATADIR "share/kestrova")

# The application id: desktop entry, metainfo, icon and mime package files are named after it,
# and the program announces it as its desktop file name.
set(KESTROVA_APP_ID "org.kestrova.Kestrova")

# Don't let the linker's search path leak absolute directories into installed RUNPATHs.
set(CMAKE_INSTALL_RPATH_USE_LINK_PATH OFF)

# Relative paths from bin/ to the payload and to the plug-ins, for KAppPaths.
file(RELATIVE_PATH KESTROVA_REL_DATADIR "/${KESTROVA_INSTALL_BINDIR}"
     "/${KESTROVA_INSTALL_DATADIR}")
file(RELATIVE_PATH KESTROVA_REL_PLUGINDIR "/${KESTROVA_INSTALL_BINDIR}"
     "/${KESTROVA_INSTALL_PLUGINDIR}")
file(RELATIVE_PATH _kestrova_bin_to_lib "/${KESTROVA_INSTALL_BINDIR}" "/${KESTROVA_INSTALL_LIBDIR}")
file(RELATIVE_PATH _kestrova_plugin_to_lib "/${KESTROVA_INSTALL_PLUGINDIR}"
     "/${KESTROVA_INSTALL_LIBDIR}")
set(KESTROVA_EXECUTABLE_RPATH "$ORIGIN/${_kestrova_bin_to_lib}")
string(REGEX REPLACE "/$" "" _kestrova_plugin_to_lib "${_kestrova_plugin_to_lib}")
set(KESTROVA_PLUGIN_RPATH "$ORIGIN/${_kestrova_plugin_to_lib}")

# kestrova_install_executable(target): a program operators run, into bin/.
function(kestrova_install_executable target)
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "${KESTROVA_EXECUTABLE_RPATH}")
    install(TARGETS ${target} RUNTIME DESTINATION "${KESTROVA_INSTALL_BINDIR}")
endfunction()

# kestrova_install_library(target): one of our shared libraries, into lib/kestrova/.
function(kestrova_install_library target)
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${target} LIBRARY DESTINATION "${KESTROVA_INSTALL_LIBDIR}")
endfunction()

# kestrova_install_plugin(target): a plug-in module, into lib/kestrova/plugins/.
function(kestrova_install_plugin target)
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "${KESTROVA_PLUGIN_RPATH}")
    install(TARGETS ${target} LIBRARY DESTINATION "${KESTROVA_INSTALL_PLUGINDIR}")
endfunction()

# kestrova_install_data(files... [DESTINATION subdir]): read-only payload under share/kestrova/.
function(kestrova_install_data)
    cmake_parse_arguments(ARG "" "DESTINATION" "" ${ARGN})
    set(dest "${KESTROVA_INSTALL_DATADIR}")
    if(ARG_DESTINATION)
        string(APPEND dest "/${ARG_DESTINATION}")
    endif()
    install(FILES ${ARG_UNPARSED_ARGUMENTS} DESTINATION "${dest}")
endfunction()
