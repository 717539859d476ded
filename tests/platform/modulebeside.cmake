# cmake -DPROGRAM=<file> -DMODULE=<file name> -DLIBRARY=<name> -P modulebeside.cmake
# The program opens a module when it first needs it (the SMTP client at the
# first mail, the network stack at the first request): it must find the
# module beside itself, and must not link the library the module holds,
# which would load it and its dependencies at every start.
execute_process(COMMAND readelf -d ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT dynamic MATCHES "NEEDED")
  message(FATAL_ERROR "cannot read the libraries ${PROGRAM} links")
endif()
if(dynamic MATCHES "NEEDED[^\n]*${LIBRARY}")
  message(FATAL_ERROR "${PROGRAM} links ${LIBRARY}")
endif()
get_filename_component(folder ${PROGRAM} DIRECTORY)
if(NOT EXISTS ${folder}/${MODULE})
  message(FATAL_ERROR "${MODULE} is not beside ${PROGRAM}")
endif()
