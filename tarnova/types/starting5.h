#ifndef TARNOVA_TYPES_STARTING5_H_
#define TARNOVA_TYPES_STARTING5_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarnova::types {

// One member of the founding team of co-founder personas. A plain record that
// owns its texts. Each optional figure is absent unless the member's role has
// it; absent is distinct from the empty text and from 0.
struct Starting5 {
  std::string name;
  std::string role;
  std::string focus;
  std::string current_project;
  std::optional<std::string> sales_figure;      // text such as ".4M", never parsed
  std::optional<std::string> marketing_figure;  // text such as "12K", never parsed
  std::optional<std::uint32_t> pattern_figure;
  double score = 0.0;
  std::uint64_t level = 0;  // 2 for the Chief of Staff, 1 for the others

  // Returns a freshly built team of four members (not five, whatever the
  // report's label says): "Liora Venn", "Calder", "Tovah Linn", "Marlo", in this
  // order. Reads no clock; two calls return equal, independent lists.
  static std::vector<Starting5> canonical();

  friend bool operator==(const Starting5&, const Starting5&) = default;
};

}  // namespace tarnova::types

#endif  // TARNOVA_TYPES_STARTING5_H_
