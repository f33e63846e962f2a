// A shared object with the library linked into it, as a plugin or a language
// binding has: one entry point with C linkage.
#include <tarnova/types/agent.h>

#include <cstddef>

extern "C" std::size_t roster_plugin_agents() { return tarnova::types::Agent::canonical_roster().size(); }
