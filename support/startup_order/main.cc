// startup_order: writes the symbol ordering file and the linker script with
// which lld places side by side what a statically linked program touches when
// it starts, and checks a program linked with them.
//
//   startup_order [OPTION...] PROGRAM MAP ORDER SCRIPT EMULATOR MODEL[,MODEL...] [NAME=VALUE...]
//   startup_order --check PROGRAM ORDER
//
// PROGRAM runs under the user-mode EMULATOR (qemu) once per processor MODEL
// with an empty environment and, where NAME=VALUE entries are given, once more
// with them as its environment (the C library's tunables, say, whose parsing
// start-up then runs). ORDER lists what the runs touched (order.h); SCRIPT
// puts the read-only data of the object files that hold it first, as MAP,
// lld's link map of PROGRAM, names them (link_map.h). Every name comes from
// the program's own symbol table, so the list matches the binary in hand; it
// depends on the program, the emulator and the models alone, never on the
// processor or the environment of the machine that builds.
//
// Options:
//   --omit=NAME          leaves NAME out of ORDER (what PROGRAM alone has)
//   --time-limit=SECONDS each run's limit (60)
//   --trace-limit=MIB    each run's log's limit (256)
//   --callee-depth=N     follows the entered functions' calls N deep (3)
//   --without=RULE       leaves a rule out: "variants" (the ifunc candidates)
//                        or "rodata" (SCRIPT then moves nothing); what each
//                        rule saves is measured with these (tools/bench --rules)
//
// With --check, PROGRAM is the program linked in ORDER, and every name that
// ORDER lists must be one of its functions, as the tool lists only functions:
// an order of another program, or one not made by this tool, would order
// nothing.
//
// Exits 0 when ORDER and SCRIPT are written, or the check passes; 2 on a wrong
// command line; 1, with the reason on standard error, otherwise. ORDER and
// SCRIPT appear only whole: a failure leaves neither. SIGINT, SIGTERM, SIGHUP
// and its parent's death end it, and the emulator with it, leaving neither
// and no temporary file; it then dies of that signal (interruption.h).

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <exception>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "emulated_run.h"
#include "failure.h"
#include "interruption.h"
#include "link_map.h"
#include "order.h"
#include "output_files.h"
#include "program.h"

namespace {

using startup_order::Failure;

constexpr const char* kUsage =
    "usage: startup_order [--omit=NAME] [--time-limit=SECONDS] [--trace-limit=MIB] [--callee-depth=N] "
    "[--without=variants|rodata] PROGRAM MAP ORDER SCRIPT EMULATOR MODEL[,MODEL...] [NAME=VALUE...]\n"
    "       startup_order --check PROGRAM ORDER\n";

std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  for (std::size_t end = 0; !text.empty(); text.remove_prefix(std::min(end + 1, text.size()))) {
    end = std::min(text.find(separator), text.size());
    if (end > 0) parts.emplace_back(text.substr(0, end));
  }
  return parts;
}

// The whole number that `text` is, if it is one from `least` to `most`, or
// nullopt.
std::optional<unsigned> number(std::string_view text, unsigned least = 1, unsigned most = UINT_MAX) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < least || value > most) return std::nullopt;
  return value;
}

// What the order is made of, and whether SCRIPT moves the read-only data.
struct Rules {
  startup_order::OrderRules order;
  bool rodata = true;
};

// Removes `path` if it is there.
void remove_stale(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT)
    throw startup_order::system_failure("cannot remove " + path, errno);
}

int make_order(const std::vector<std::string>& arguments, const std::set<std::string>& omitted,
               const startup_order::RunLimits& limits, const Rules& rules) {
  const std::string& program_path = arguments[0];
  const std::string& map_path = arguments[1];
  const std::string& order_path = arguments[2];
  const std::string& script_path = arguments[3];
  // What an earlier build wrote goes first, so that a failure leaves neither.
  remove_stale(order_path);
  remove_stale(script_path);

  const auto program = startup_order::Program::read(program_path);
  const auto map = startup_order::LinkMap::read(map_path);
  map.check_describes(program, map_path, program_path);

  std::vector<std::vector<std::string>> environments = {{}};
  if (arguments.size() > 6) environments.emplace_back(arguments.begin() + 6, arguments.end());
  std::vector<std::uint64_t> blocks;
  for (const std::string& model : split(arguments[5], ',')) {
    for (const auto& environment : environments) {
      const auto run = startup_order::trace_blocks({arguments[4], model, program_path, environment}, limits);
      blocks.insert(blocks.end(), run.begin(), run.end());
    }
  }
  auto order = startup_order::order_startup(program, blocks, rules.order);
  std::erase_if(order.functions, [&](const auto* symbol) { return omitted.contains(symbol->name); });

  startup_order::OutputFiles outputs;
  outputs.write(order_path, order.ordering_file());
  outputs.write(script_path, startup_order::rodata_first_script(rules.rodata ? map.objects_holding(order.functions)
                                                                             : std::vector<std::string>{}));
  outputs.commit();
  return 0;
}

int check_order(const std::string& program_path, const std::string& order_path) {
  const auto program = startup_order::Program::read(program_path);
  std::set<std::string_view> defined;
  for (const auto& symbol : program.functions) defined.insert(symbol.name);
  std::ifstream order(order_path);
  if (!order) throw startup_order::system_failure("cannot read " + order_path, errno);
  std::vector<std::string> missing;
  std::size_t listed = 0;
  for (std::string name; std::getline(order, name); ++listed) {
    if (!defined.contains(name)) missing.push_back(name);
  }
  if (listed == 0) throw Failure(order_path + " lists nothing");
  if (missing.empty()) return 0;
  std::string names;
  for (std::size_t k = 0; k < missing.size() && k < 5; ++k) names += (k == 0 ? "" : ", ") + missing[k];
  throw Failure(program_path + " lacks " + std::to_string(missing.size()) + " of the " + std::to_string(listed) +
                " names that " + order_path + " orders (" + names + (missing.size() > 5 ? ", ..." : "") +
                "): the order is not this program's");
}

int run(std::vector<std::string> arguments) {
  try {
    if (!arguments.empty() && arguments[0] == "--check") {
      if (arguments.size() != 3) {
        std::fputs(kUsage, stderr);
        return 2;
      }
      return check_order(arguments[1], arguments[2]);
    }
    std::set<std::string> omitted;
    startup_order::RunLimits limits;
    Rules rules;
    std::size_t first = 0;
    for (; first < arguments.size() && arguments[first].starts_with("--"); ++first) {
      const std::string_view option = arguments[first];
      const auto after = [&](std::string_view name) { return option.substr(name.size()); };
      if (option.starts_with("--omit=") && option.size() > 7) {
        omitted.emplace(after("--omit="));
        continue;
      }
      if (option.starts_with("--time-limit=")) {
        if (const auto seconds = number(after("--time-limit="))) {
          limits.time = std::chrono::seconds(*seconds);
          continue;
        }
      } else if (option.starts_with("--trace-limit=")) {
        if (const auto mib = number(after("--trace-limit="))) {
          limits.trace_bytes = std::uint64_t{*mib} << 20;
          continue;
        }
      } else if (option.starts_with("--callee-depth=")) {
        if (const auto depth = number(after("--callee-depth="), 0, 64)) {
          rules.order.callee_depth = static_cast<int>(*depth);
          continue;
        }
      } else if (option == "--without=variants") {
        rules.order.variants = false;
        continue;
      } else if (option == "--without=rodata") {
        rules.rodata = false;
        continue;
      }
      std::fputs(kUsage, stderr);
      return 2;
    }
    arguments.erase(arguments.begin(), arguments.begin() + static_cast<std::ptrdiff_t>(first));
    if (arguments.size() < 6) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    return make_order(arguments, omitted, limits, rules);
  } catch (const startup_order::Interrupted&) {
    return 1;  // the signal ends the tool (main)
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "startup_order: %s\n", failure.what());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  startup_order::handle_interruptions();
  const int status = run(std::vector<std::string>(argv + 1, argv + argc));
  startup_order::end_if_interrupted();
  return status;
}
