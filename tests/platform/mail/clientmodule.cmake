# cmake -DPROGRAM=<file> -DMODULE=<file name> -P clientmodule.cmake
# The program opens the SMTP client module at the first mail: it must find the
# module beside itself, and must not link libcurl, which would load it and its
# dependencies at every start.
execute_process(COMMAND readelf -d ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT dynamic MATCHES "NEEDED")
  message(FATAL_ERROR "cannot read the libraries ${PROGRAM} links")
endif()
if(dynamic MATCHES "NEEDED[^\n]*libcurl")
  message(FATAL_ERROR "${PROGRAM} links libcurl")
endif()
get_filename_component(folder ${PROGRAM} DIRECTORY)
if(NOT EXISTS ${folder}/${MODULE})
  message(FATAL_ERROR "${MODULE} is not beside ${PROGRAM}")
endif()
