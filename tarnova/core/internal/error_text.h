#ifndef TARNOVA_CORE_INTERNAL_ERROR_TEXT_H_
#define TARNOVA_CORE_INTERNAL_ERROR_TEXT_H_

#include <cstddef>
#include <string_view>

namespace tarnova::core::internal {

// The text of a failure, held in place: the system's text for an error number
// ("Broken pipe" for EPIPE), independent of the process's locale, or a fixed
// text. An error number that the C library has no text for reads "Unknown
// error N". Copying is cheap; allocates nothing.
class ErrorText {
 public:
  // The text for the error number `error`.
  static ErrorText of_errno(int error) noexcept;

  // A fixed text, for a failure that has no error number. `text` must outlive
  // every copy (a literal does).
  explicit constexpr ErrorText(std::string_view text) noexcept : fixed_(text) {}

  std::string_view view() const noexcept {
    return fixed_.data() != nullptr ? fixed_ : std::string_view(unknown_, size_);
  }

 private:
  ErrorText() = default;

  std::string_view fixed_;
  char unknown_[32] = {};  // "Unknown error -2147483648"
  std::size_t size_ = 0;
};

}  // namespace tarnova::core::internal

#endif  // TARNOVA_CORE_INTERNAL_ERROR_TEXT_H_
