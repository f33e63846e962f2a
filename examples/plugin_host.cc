// A program that links the shared object alone, not the library.
#include <cstddef>
#include <cstdio>

extern "C" std::size_t roster_plugin_agents();

int main() {
  std::printf("the plugin's roster: %zu agents\n", roster_plugin_agents());
  return 0;
}
