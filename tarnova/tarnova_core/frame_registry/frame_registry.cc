// Unwind tables of the static program: found through the program's
// PT_GNU_EH_FRAME header (the link passes --eh-frame-hdr), as in a dynamically
// linked program, instead of being registered at start-up.
//
// A static link starts with crtbeginT.o, whose start-up code hands the whole
// .eh_frame section to the unwinder's frame registry (__register_frame_info)
// and takes it back at exit (__deregister_frame_info). Since GCC 13 the
// registry reads every frame description entry when the section is registered,
// to index it: on Debian 13 that is about 300,000 instructions and every page
// of .eh_frame touched on each start, more than the rest of the program's work
// together, for a program that never throws. The link wraps both calls
// (--wrap), so the start-up code reaches these, which register nothing; an
// exception that is thrown still finds its frames, through the header, the way
// the unwinder looks when nothing is registered.
//
// Linked into the static program only, never into the library.

// The names are the linker's: --wrap=NAME sends every call of NAME to __wrap_NAME.
extern "C" {

void __wrap___register_frame_info(const void* /*frames*/, void* /*object*/) {}  // NOLINT(bugprone-reserved-identifier)

void* __wrap___deregister_frame_info(const void* /*frames*/) {  // NOLINT(bugprone-reserved-identifier)
  return nullptr;
}

}  // extern "C"
