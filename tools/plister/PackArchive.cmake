# Packs the plister tool into OMC.zip as the installer unpacks it. Fixed times and modes make the same tool
# give the same archive, so its digest (and the code holding it) changes only when the tool does.
# Arguments: TOOL, STAGE (scratch folder), ARCHIVE (the zip to make), ZIP, PAX, GZIP.
set(support Library/Frameworks/Abracode.framework/Versions/A/Support)
set(payload ${STAGE}/payload)
set(package ${STAGE}/OMC.pkg)

file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${payload}/${support} ${package}/Contents)
file(COPY ${TOOL} DESTINATION ${payload}/${support}
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

function(normalise folder)
    file(GLOB_RECURSE entries LIST_DIRECTORIES true ${folder}/*)
    execute_process(COMMAND touch -h -d 2000-01-01T00:00:00Z ${folder} ${entries} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

normalise(${payload})
execute_process(COMMAND ${PAX} -w -x ustar -f ${STAGE}/Archive.pax Library
    WORKING_DIRECTORY ${payload} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${GZIP} -n -9 -c ${STAGE}/Archive.pax
    OUTPUT_FILE ${package}/Contents/Archive.pax.gz COMMAND_ERROR_IS_FATAL ANY)

normalise(${package})
execute_process(COMMAND ${ZIP} -X -r -q ${STAGE}/OMC.zip OMC.pkg
    WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)
file(RENAME ${STAGE}/OMC.zip ${ARCHIVE})
