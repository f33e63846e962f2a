# Run by CPack once it has written the Debian packages: rebuilds each with
# dpkg-deb from its own contents. CPack gives the archive's members the modes
# of its scratch files, which follow the builder's umask; dpkg-deb writes them
# as Debian's own packages have them, so the bytes do not depend on the umask.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  set(tree "${deb}.tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb --raw-extract "${deb}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --build "${tree}" "${deb}" OUTPUT_QUIET
                  COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()
