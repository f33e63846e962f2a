#include "order.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "failure.h"

namespace startup_order {
namespace {

// The functions that the blocks enter, once each, in the order first entered;
// aliases count as one, named by the first name.
std::vector<const Symbol*> entered_functions(const Program& program, const std::vector<std::uint64_t>& blocks) {
  const std::vector<Symbol>& functions = program.functions;
  std::vector<const Symbol*> entered;
  std::unordered_set<std::uint64_t> seen;
  for (const std::uint64_t block : blocks) {
    const auto after = std::ranges::upper_bound(functions, block, {}, &Symbol::start);
    if (after == functions.begin()) continue;
    auto containing = std::prev(after);
    if (block >= containing->end) continue;
    while (containing != functions.begin() && std::prev(containing)->start == containing->start) --containing;
    if (seen.insert(containing->start).second) entered.push_back(&*containing);
  }
  return entered;
}

// The functions that `function` calls or jumps to directly, a call through an
// ifunc's stub standing for every candidate of its resolver.
std::vector<std::uint64_t> direct_callees(const Program& program, const Symbol& function) {
  std::vector<std::uint64_t> callees;
  for (const std::uint64_t target : branch_targets(program.machine, program.code_of(function))) {
    if (target >= function.start && target < function.end) continue;
    if (program.function_at(target) != nullptr) callees.push_back(target);
    const auto slot = program.group_in_slot.find(stub_slot(program.machine, program.code_at(target)));
    if (slot != program.group_in_slot.end()) {
      const auto& group = program.variant_groups[slot->second];
      callees.insert(callees.end(), group.begin(), group.end());
    }
  }
  return callees;
}

// What the `entered` functions call directly, to `max_depth` calls deep, in
// depth-first order from each. `depth_of` gets the fewest calls from an
// entered function to each of them, and to the entered ones 0.
std::vector<const Symbol*> callees_of(const Program& program, const std::vector<const Symbol*>& entered, int max_depth,
                                      std::unordered_map<std::uint64_t, int>& depth_of) {
  for (const Symbol* function : entered) depth_of[function->start] = 0;
  std::vector<const Symbol*> callees;
  const auto visit = [&](auto&& self, const Symbol& function, int depth) -> void {
    if (depth >= max_depth) return;
    for (const std::uint64_t target : direct_callees(program, function)) {
      const auto [known, fresh] = depth_of.try_emplace(target, depth + 1);
      if (!fresh && known->second <= depth + 1) continue;
      known->second = depth + 1;
      const Symbol* callee = program.function_at(target);
      if (fresh) callees.push_back(callee);
      self(self, *callee, depth + 1);
    }
  };
  for (const Symbol* function : entered) visit(visit, *function, 0);
  return callees;
}

// What a variant is for, from its name: "__memmove_avx_unaligned_erms" is an
// "avx_unaligned_erms" one.
std::string_view kind_of(std::string_view name) {
  while (name.starts_with('_')) name.remove_prefix(1);
  const std::size_t underscore = name.find('_');
  return underscore == std::string_view::npos ? name : name.substr(underscore + 1);
}

// Every candidate of each resolver that can pick one of the `reached`
// functions, grouped by kind.
std::vector<const Symbol*> variants_of(const Program& program, const std::unordered_map<std::uint64_t, int>& reached) {
  std::set<std::uint64_t> starts;
  for (const auto& group : program.variant_groups) {
    if (std::ranges::any_of(group, [&](std::uint64_t start) { return reached.contains(start); })) {
      starts.insert(group.begin(), group.end());
    }
  }
  std::vector<const Symbol*> variants;
  variants.reserve(starts.size());
  for (const std::uint64_t start : starts) variants.push_back(program.function_at(start));
  std::ranges::sort(variants, [](const Symbol* a, const Symbol* b) {
    const auto kind_a = kind_of(a->name);
    const auto kind_b = kind_of(b->name);
    return kind_a != kind_b ? kind_a < kind_b : a->name < b->name;
  });
  return variants;
}

}  // namespace

StartupOrder order_startup(const Program& program, const std::vector<std::uint64_t>& blocks, const OrderRules& rules) {
  const std::vector<const Symbol*> entered = entered_functions(program, blocks);
  if (entered.empty()) throw Failure("the runs entered none of the program's functions");
  std::unordered_map<std::uint64_t, int> reached;
  const std::vector<const Symbol*> callees = callees_of(program, entered, rules.callee_depth, reached);
  const std::vector<const Symbol*> variants =
      rules.variants ? variants_of(program, reached) : std::vector<const Symbol*>{};

  // The variants where their group goes, not where reached.
  std::unordered_set<std::uint64_t> placed;
  for (const Symbol* variant : variants) placed.insert(variant->start);
  StartupOrder order;
  for (const Symbol* function : entered) {
    if (!placed.contains(function->start)) order.functions.push_back(function);
  }
  order.functions.insert(order.functions.end(), variants.begin(), variants.end());
  for (const Symbol* callee : callees) {
    if (!placed.contains(callee->start)) order.functions.push_back(callee);
  }
  return order;
}

std::string StartupOrder::ordering_file() const {
  std::string text;
  std::unordered_set<std::string_view> written;
  for (const Symbol* symbol : functions) {
    if (written.insert(symbol->name).second) text.append(symbol->name).push_back('\n');
  }
  return text;
}

}  // namespace startup_order
