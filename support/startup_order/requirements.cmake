# What tracing a program's start-up needs, read by the product's build, which
# traces its program, and by the tool's tests, which trace their fixtures.

# The processor models traced, by CMAKE_SYSTEM_PROCESSOR: one of each vendor
# on x86-64, whose start-up code differs by vendor.
set(startup_order_models_x86_64 qemu64,Nehalem)
set(startup_order_models_aarch64 cortex-a72)

# startup_order_lacking(PROCESSOR LLD EMULATOR VAR): VAR is set to what
# tracing a PROCESSOR program lacks, in words for a message, or to "" when
# nothing: models for PROCESSOR, ld.lld (LLD, a find_program result) and
# qemu-user's emulator (EMULATOR, likewise).
function(startup_order_lacking processor lld emulator var)
  set(lacking)
  if(NOT startup_order_models_${processor})
    list(APPEND lacking "an x86-64 or aarch64 machine (this one is ${processor})")
  endif()
  if(NOT lld)
    list(APPEND lacking "ld.lld (package lld)")
  endif()
  if(NOT emulator)
    list(APPEND lacking "qemu-${processor} (package qemu-user)")
  endif()
  list(JOIN lacking " and " lacking)
  set(${var} "${lacking}" PARENT_SCOPE)
endfunction()
