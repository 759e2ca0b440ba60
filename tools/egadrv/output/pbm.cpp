/*
 * Converts one-bit pictures between memory and the P4 file form. parse_pbm checks the two magic
 * bytes, then a HeaderReader moves a single position through width, height and the closing white
 * space, and the rows start where it stops. Those calls must keep this order, as each goes on from
 * where the last one ended.
 */
#include "egadrv/output/pbm.h"

namespace egadrv::tool {
namespace {

constexpr uint32_t kLargestSide = 65535;

bool is_pbm_space(uint8_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

class HeaderReader {
 public:
  explicit HeaderReader(std::span<const uint8_t> file) : file_(file) {}

  // White space and comments, then a decimal number.
  uint32_t number(const char* what) {
    for (;;) {
      while (at_ < file_.size() && is_pbm_space(file_[at_]))
        ++at_;
      if (at_ < file_.size() && file_[at_] == '#') {
        while (at_ < file_.size() && file_[at_] != '\n')
          ++at_;
        continue;
      }
      break;
    }
    uint32_t value = 0;
    const size_t start = at_;
    while (at_ < file_.size() && file_[at_] >= '0' && file_[at_] <= '9') {
      value = value * 10 + (file_[at_] - '0');
      // Checked at every digit, so a long run of digits cannot wrap: the largest value before the
      // check is 65535 * 10 + 9 = 655359.
      if (value > kLargestSide) throw PbmError(std::string("PBM ") + what + " is too large");
      ++at_;
    }
    if (at_ == start) throw PbmError(std::string("PBM header has no ") + what);
    return value;
  }

  // The single white-space character that ends the header.
  void header_end() {
    // Takes exactly one character, because a first row byte such as 0x20 would look like more
    // white space.
    if (at_ == file_.size() || !is_pbm_space(file_[at_]))
      throw PbmError("PBM header does not end in white space");
    ++at_;
  }

  size_t position() const { return at_; }

 private:
  std::span<const uint8_t> file_;
  size_t at_ = 2;
};

}  // namespace

PbmImage parse_pbm(std::span<const uint8_t> file) {
  if (file.size() < 2 || file[0] != 'P' || file[1] != '4')
    throw PbmError("not a binary PBM (P4) file");
  HeaderReader header(file);
  PbmImage image;
  image.width = header.number("width");
  image.height = header.number("height");
  header.header_end();
  if (image.width == 0 || image.height == 0) throw PbmError("PBM picture is empty");
  // A partly used byte counts whole: width 9 gives (9 + 7) / 8 = 2 bytes a row.
  const size_t bytes = size_t{(image.width + 7) / 8} * image.height;
  // The position never passes the end of the file, so the subtraction cannot wrap.
  if (file.size() - header.position() < bytes)
    throw PbmError("PBM file is truncated: " + std::to_string(bytes) + " bytes of rows expected, " +
                   std::to_string(file.size() - header.position()) + " present");
  image.rows.assign(file.begin() + static_cast<std::ptrdiff_t>(header.position()),
                    file.begin() + static_cast<std::ptrdiff_t>(header.position() + bytes));
  return image;
}

std::string pbm_file(uint32_t width, uint32_t height, std::span<const uint8_t> rows) {
  std::string file = "P4\n" + std::to_string(width) + " " + std::to_string(height) + "\n";
  file.append(rows.begin(), rows.end());
  return file;
}

}  // namespace egadrv::tool
