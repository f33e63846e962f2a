/*
 * Builds the team from a constant table, copying each row in order into a record that owns its
 * texts. Nothing but the table feeds the result, so repeated calls give equal lists. A figure
 * missing from a row stays missing in the record.
 */
#include "tarnova/types/starting5.h"

#include <string_view>

#include "tarnova/core/internal/optional_text.h"

namespace tarnova::types {
namespace {

struct MemberRow {
  std::string_view name;
  std::string_view role;
  std::string_view focus;
  std::string_view current_project;
  std::optional<std::string_view> sales_figure;
  std::optional<std::string_view> marketing_figure;
  std::optional<std::uint32_t> pattern_figure;
  double score;
  std::uint64_t level;
};

// The figures stand in the order sales, marketing, pattern. Swapping the first two in a row still
// compiles, as both hold text: {kNone, "12K", kNone} is a marketing figure, {"12K", kNone, kNone}
// a sales figure.
constexpr std::nullopt_t kNone = std::nullopt;

constexpr MemberRow kMembers[] = {
    {"Liora Venn", "Chief of Staff", "Orchestration & Strategy", "Tarnova architecture", kNone, kNone, kNone, 0.97, 2},
    {"Calder", "Sales Lead", "Revenue & Partnerships", "Krevo platform launch", ".4M", kNone, kNone, 0.93, 1},
    {"Tovah Linn", "Marketing Lead", "Brand & Demand Gen", "Sowlark launch campaign", kNone, "12K", kNone, 0.85, 1},
    {"Marlo", "Pattern Architect", "Gap Detection & Continuity", "Cross-system anomaly monitoring", kNone, kNone, 24,
     0.95, 1},
};

}  // namespace

std::vector<Starting5> Starting5::canonical() {
  std::vector<Starting5> members;
  members.reserve(std::size(kMembers));
  for (const MemberRow& row : kMembers) {
    members.push_back(Starting5{
        .name = std::string(row.name),
        .role = std::string(row.role),
        .focus = std::string(row.focus),
        .current_project = std::string(row.current_project),
        .sales_figure = core::internal::copy_optional_text(row.sales_figure),
        .marketing_figure = core::internal::copy_optional_text(row.marketing_figure),
        .pattern_figure = row.pattern_figure,
        .score = row.score,
        .level = row.level,
    });
  }
  return members;
}

}  // namespace tarnova::types
