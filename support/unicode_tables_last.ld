/* The Unicode library's read-only data (its character tables, most of the
   program's read-only data) in a section of its own after the rest, so that
   the small data that start-up reads, named or not, sits together. Given to
   lld besides its default layout. */
SECTIONS {
  .rodata.unicode : { *libicuuc.a:*(.rodata .rodata.*) }
} INSERT AFTER .rodata;
