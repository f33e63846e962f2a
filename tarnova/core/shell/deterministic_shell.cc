/*
 * Turns a compile-time table of commands into the map that a new shell owns. create() walks the
 * rows in order, copies the borrowed texts of each into an owning CommandSpec and passes it to
 * insert_command, which adds or replaces by name. The table is only read, so shells built from it
 * can be changed independently of one another.
 */
#include "tarnova/core/shell/deterministic_shell.h"

#include <array>
#include <string_view>
#include <utility>

#include "tarnova/core/internal/optional_text.h"
#include "tarnova/core/internal/text_list.h"

namespace tarnova::core::shell {
namespace {

// One built-in whitelist entry, read in place. Unused parameter slots are empty.
struct CommandRow {
  std::string_view name;
  std::array<std::string_view, 3> params;
  std::optional<std::uint64_t> timeout_secs;
  std::optional<std::string_view> rate_limit;
  bool flag;
  // Rows are filled by position and both codes have the same type, so swapping them still
  // compiles. The row of mcp.file_delete ends in 3, 4: code_a is 3 and code_b is 4.
  std::uint8_t code_a;
  std::uint8_t code_b;
};

constexpr std::nullopt_t kNone = std::nullopt;

// The built-in whitelist, in insertion order.
constexpr CommandRow kBuiltinCommands[] = {
    {"mcp.file_read", {"path", "encoding"}, 30, "1000/min", true, 4, 4},
    {"mcp.file_write", {"path", "content"}, 30, "500/min", true, 4, 4},
    {"mcp.file_delete", {"path"}, 10, "50/min", true, 3, 4},
    {"mcp.http_request", {"url", "method", "headers"}, 60, "200/min", true, 4, 4},
    {"mcp.websocket_send", {"url", "payload"}, 30, "300/min", true, 4, 4},
    {"mcp.execute_python", {"code"}, 30, "100/min", true, 4, 4},
    {"mcp.execute_shell", {"command", "args"}, 60, "20/min", false, 1, 4},
    {"human.notify", {"user_id", "message", "priority"}, 10, "60/min", true, 4, 4},
    {"human.request_approval", {"decision_context", "options"}, kNone, "30/min", true, 3, 4},
    {"human.send_email", {"to", "subject", "body"}, 30, "20/min", true, 4, 4},
    {"opcua.pivot_start", {"pivot_id", "speed"}, 300, "10/min", false, 1, 4},
    {"opcua.pivot_stop", {"pivot_id"}, 60, kNone, false, 2, 2},
    {"opcua.pivot_set_rate", {"pivot_id", "gpm"}, 60, "5/min", false, 1, 4},
    {"mqtt.publish", {"topic", "payload", "qos"}, 10, "500/min", true, 4, 4},
    {"tarnova.register_agent", {"agent_id", "role"}, 30, "10/min", true, 4, 4},
    {"tarnova.submit_task", {"task_id", "payload"}, 120, "200/min", true, 4, 4},
    {"tarnova.escalate", {"task_id", "reason"}, 10, "20/min", true, 4, 4},
};

}  // namespace

std::optional<CommandSpec> insert_command(CommandMap& commands, std::string name, CommandSpec spec) {
  // One lookup decides both outcomes: either the entry is built from the moved arguments, or
  // `entry` points at the present one, whose value is then exchanged in place.
  auto [entry, added] = commands.try_emplace(std::move(name), std::move(spec));
  if (added) return std::nullopt;
  // try_emplace leaves its arguments untouched when the name is present.
  return std::exchange(entry->second, std::move(spec));  // NOLINT(bugprone-use-after-move)
}

DeterministicShell DeterministicShell::create() {
  DeterministicShell shell;
  for (const CommandRow& row : kBuiltinCommands) {
    // C++ wants designated initializers in declaration order, so reordering the fields of
    // CommandSpec means reordering these too.
    CommandSpec spec{
        .params = internal::copy_texts(row.params),
        .timeout_secs = row.timeout_secs,
        .rate_limit = internal::copy_optional_text(row.rate_limit),
        .flag = row.flag,
        .code_a = row.code_a,
        .code_b = row.code_b,
    };
    // The built-in names are distinct, so nothing is ever handed back here.
    insert_command(shell.commands, std::string(row.name), std::move(spec));
  }
  shell.aux_value = 60;
  return shell;
}

}  // namespace tarnova::core::shell
